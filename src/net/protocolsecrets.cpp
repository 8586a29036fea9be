#include "net/protocolsecrets.h"

#include <wx/arrstr.h>

#include <vector>

const wxString kLogMask = "********";

namespace {

// Blank-separated field positions that carry a password, a password hash or a key.
std::vector<size_t> SecretFields(const wxString& word, const wxArrayString& fields)
{
    if (word == "LOGIN" || word == "REGISTER")
        return {1};
    // A key or password is the rest of the line, blanks and all.
    if (word == "JOIN" || word == "SETCHANNELKEY" || word == "JOINBATTLE") {
        std::vector<size_t> rest;
        for (size_t i = 1; i < fields.GetCount(); ++i)
            rest.push_back(i);
        return rest;
    }
    if (word == "CHANGEPASSWORD")
        return {0, 1};
    // An administrator setting another account's password.
    if (word == "CHANGEACCOUNTPASS")
        return {1};
    if (word == "OPENBATTLE")
        return {2};
    // A battle opening relayed to a relay bot carries the battle's password.
    if (word == "SAYPRIVATE" && fields.GetCount() > 1 && fields[1].Lower() == "!openbattle")
        return {4};
    // A channel's new key given to the channel service.
    if (word == "SAYPRIVATE" && fields.GetCount() > 1 && fields[1].Lower() == "!lock") {
        std::vector<size_t> rest;
        for (size_t i = 3; i < fields.GetCount(); ++i)
            rest.push_back(i);
        return rest;
    }
    return {};
}

} // namespace

wxString MaskProtocolSecrets(const wxString& line)
{
    const wxString word = line.BeforeFirst(' ');
    if (line.Find(' ') == wxNOT_FOUND)
        return line;
    wxArrayString fields = wxSplit(line.AfterFirst(' '), ' ', '\0');
    const std::vector<size_t> secret = SecretFields(word.Upper(), fields);
    if (secret.empty())
        return line;
    for (size_t index : secret)
        if (index < fields.GetCount() && !fields[index].empty())
            fields[index] = kLogMask;
    return word + " " + wxJoin(fields, ' ', '\0');
}
