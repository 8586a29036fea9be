#ifndef VX_TESTS_SUPPORT_KEYSLATER_H
#define VX_TESTS_SUPPORT_KEYSLATER_H

// Types keys into whatever has the keyboard shortly after it is made: for a menu or list
// that runs a loop of its own once opened. Escape follows later in case the list never got
// the keys, so that a failing test ends; it is called off when this goes.
//
//   KeysLater keys({WXK_DOWN, WXK_RETURN});
//   const int chosen = art.ShowDropDown(window, pages, 0);

#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <vector>

class KeysLater
{
public:
    explicit KeysLater(std::vector<int> keys) : m_keys(std::move(keys))
    {
        m_typing.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            wxUIActionSimulator sim;
            for (int key : m_keys) {
                sim.Char(key);
                wxMilliSleep(30);
            }
            m_typed = true;
        });
        m_rescue.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxUIActionSimulator().Char(WXK_ESCAPE); });
        m_typing.StartOnce(400);
        m_rescue.StartOnce(4000);
    }

    ~KeysLater()
    {
        m_typing.Stop();
        m_rescue.Stop();
    }

    KeysLater(const KeysLater&) = delete;
    KeysLater& operator=(const KeysLater&) = delete;

    bool Typed() const { return m_typed; }

private:
    std::vector<int> m_keys;
    wxTimer m_typing;
    wxTimer m_rescue;
    bool m_typed = false;
};

#endif
