#ifndef VX_BATTLEROOM_SINGLEPLAYERBATTLE_H
#define VX_BATTLEROOM_SINGLEPLAYERBATTLE_H

// The battle of an offline game against bots: the local player is its founder, and it
// never talks to a lobby server. What an online battle would send applies here at once
// and is reported to the single-player tab, which tells the page that must react.

#include "model/ibattle.h"

class MainSinglePlayerTab;
class Ui;

// What the battle reports to the single-player tab that owns it. Reached only through
// this table, the battle links without the windows (the engine launcher's programs).
class SinglePlayerBattleOwner
{
public:
    virtual void UpdateTag(const wxString& tag) = 0;
    virtual void UpdateMinimap() = 0;
    virtual void ReloadRestrictions() = 0;
    virtual void ReloadMapOptions() = 0;
    virtual void ReloadModOptions() = 0;

protected:
    ~SinglePlayerBattleOwner() = default;
};

class SinglePlayerBattle : public IBattle
{
public:
    // The tab the battle reports its changes to; with none (a headless battle: the
    // engine launcher's tests, a start without windows) the reports go nowhere.
    SinglePlayerBattle(Ui& ui, MainSinglePlayerTab* msptab);
    ~SinglePlayerBattle() override;

    bool IsFounderMe() override { return true; }
    User& GetMe() override { return m_me; }

    // Handles the start-position type (0x20), restrictions (0x200), map (0x400), game
    // (0x800) and all-options (0x2000) bits, in that order; the others mean nothing here.
    void SendHostInfo(int update) override;
    // Option changes need not go anywhere.
    void SendHostInfo(const wxString& key) override;
    // A changed option tag, passed to the tab.
    void Update(const wxString& tag) override;

    // The local player under another nick (the engine's configured player name); the
    // member list and the bots' owner follow.
    void RenameMe(const wxString& nick);

private:
    void RemoveBots();

    Ui& m_ui;
    SinglePlayerBattleOwner* m_msptab;
    User m_me;
};

#endif
