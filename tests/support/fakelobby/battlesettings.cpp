#include "support/fakelobby/battlesettings.h"

#include "support/fakelobby/fakebattlemode.h"

std::vector<std::string> EchoBattleSettings(const std::string& line)
{
    std::string text = line;
    // A reply prefix is the client's own; the server's relay carries none.
    if (!text.empty() && text[0] == '#') {
        const std::size_t blank = text.find(' ');
        text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    }
    const std::string command = text.substr(0, text.find(' '));
    if (command == "ENABLEALLUNITS")
        return {"ENABLEALLUNITS"};
    if (command == "DISABLEUNITS" || command == "ENABLEUNITS" || command == "SETSCRIPTTAGS") {
        // Trailing blanks and tabs of the client's lists are not passed on.
        const std::size_t end = text.find_last_not_of(" \t");
        return {text.substr(0, end + 1)};
    }
    return {};
}

std::vector<std::string> HostRestrictionLines(const std::string& unit, int count, const std::string& option,
                                              const std::string& value)
{
    return {"DISABLEUNITS " + unit,
            "SETSCRIPTTAGS game/restrict/" + unit + "=" + std::to_string(count) + "\t" + option + "=" + value};
}

void RelayBattleSettings(FakeBattleMode& mode)
{
    for (const char* command : {"ENABLEALLUNITS", "ENABLEUNITS", "DISABLEUNITS", "SETSCRIPTTAGS"}) {
        const std::string word = command;
        mode.SetHandler(word, [&mode, word](const std::string& params) {
            // A server takes these from a battle's host only.
            if (mode.HostedBattle() < 0)
                return FakeBattleMode::Lines{};
            return EchoBattleSettings(params.empty() ? word : word + " " + params);
        });
    }
}
