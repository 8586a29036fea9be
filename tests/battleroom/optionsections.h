#ifndef VX_TESTS_BATTLEROOM_OPTIONSECTIONS_H
#define VX_TESTS_BATTLEROOM_OPTIONSECTIONS_H

// Where the options page shows a group's options: each control inside the box of its
// section, and that box inside the group's own ("Mod Options", "Map Options").

#include "content/optionswrapper.h"
#include "support/findnamed.h"
#include "widgets/wxspinctrldbl.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <map>
#include <vector>

// The page's box of that label that lies inside the outer box (section names repeat
// between the two groups).
inline wxStaticBox* BoxWithin(wxWindow& page, const wxString& label, const wxStaticBox& outer)
{
    for (wxWindow* child : page.GetChildren())
        if (auto* box = dynamic_cast<wxStaticBox*>(child);
            box != nullptr && box != &outer && box->GetLabel() == label && outer.GetRect().Contains(box->GetRect()))
            return box;
    return nullptr;
}

// The tags of the group's options that the page does not show inside their section's box
// within the group's box labelled `group_label` (a section-less option only inside the
// group's box), or that it shows no control for.
inline std::vector<wxString> OptionsOutsideTheirSections(wxWindow& page, const wxString& group_label, int group,
                                                         const OptionGroup& options)
{
    std::vector<wxString> outside;
    wxStaticBox* group_box = nullptr;
    for (wxWindow* child : page.GetChildren())
        if (auto* box = dynamic_cast<wxStaticBox*>(child); box != nullptr && box->GetLabel() == group_label)
            group_box = box;
    const auto tag = [group](const OptionBase& option) { return wxString::Format("%d_%s", group, option.key); };
    const auto check = [&](wxWindow* control, const OptionBase& option) {
        const wxStaticBox* box = group_box;
        if (box != nullptr && option.section != "none") {
            const auto section = options.sections.find(option.section);
            box = section == options.sections.end() ? nullptr : BoxWithin(page, section->second.name, *group_box);
        }
        if (control == nullptr || box == nullptr || !box->GetRect().Contains(control->GetRect()))
            outside.push_back(tag(option));
    };
    for (const auto& entry : options.bools)
        check(FindNamed<wxCheckBox>(page, tag(entry.second)), entry.second);
    for (const auto& entry : options.numbers)
        check(FindNamed<wxSpinCtrlDbl>(page, tag(entry.second)), entry.second);
    for (const auto& entry : options.lists)
        check(FindNamed<wxComboBox>(page, tag(entry.second)), entry.second);
    for (const auto& entry : options.strings)
        check(FindNamed<wxTextCtrl>(page, tag(entry.second)), entry.second);
    return outside;
}

#endif
