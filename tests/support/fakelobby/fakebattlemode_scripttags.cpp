// The battle mode's script tags: a founder's SETSCRIPTTAGS is kept and relayed to his
// battle, as a server does; from anyone else it is ignored.
#include "support/fakelobby/fakebattlemode.h"

#include <algorithm>

FakeBattleMode::Lines FakeBattleMode::OnSetScriptTags(const std::string& params)
{
    FakeBattle* battle = ClientBattleLocked();
    if (battle == nullptr || battle->founder != m_client)
        return {};
    std::size_t start = 0;
    while (start <= params.size()) {
        std::size_t end = params.find('\t', start);
        if (end == std::string::npos)
            end = params.size();
        const std::string tag = params.substr(start, end - start);
        const std::size_t equals = tag.find('=');
        if (!tag.empty() && equals != std::string::npos) {
            const std::string key = tag.substr(0, equals + 1);
            auto& tags = battle->script_tags;
            const auto same = std::find_if(tags.begin(), tags.end(),
                                           [&](const std::string& kept) { return kept.compare(0, key.size(), key) == 0; });
            if (same != tags.end())
                *same = tag;
            else
                tags.push_back(tag);
        }
        start = end + 1;
    }
    return {"SETSCRIPTTAGS " + params};
}
