#ifndef VX_MODEL_BALANCEGROUP_H
#define VX_MODEL_BALANCEGROUP_H

// The groups that balancing fills for the length of one call: alliances (sides that play
// against each other) and control teams (players commanding one team together). Each
// sums its members' balance ranks; the weaker group is the one with the smaller sum.

#include <vector>

class User;

class BalanceGroup
{
public:
    // Empty, its number unset: a group of clan members.
    BalanceGroup() = default;
    explicit BalanceGroup(int number) : number(number) {}

    // A null player is ignored.
    void AddPlayer(User* player);

    bool operator<(const BalanceGroup& other) const { return ranksum < other.ranksum; }

    std::vector<User*> players;  // in the order they were added
    float ranksum = 0;
    int number = -1;  // the ally or control-team number the members get

protected:
    void AddGroup(const BalanceGroup& other);
};

class Alliance : public BalanceGroup
{
public:
    using BalanceGroup::BalanceGroup;
    void AddAlliance(const Alliance& other) { AddGroup(other); }
};

// Its number is the members' team and alliance alike.
class ControlTeam : public BalanceGroup
{
public:
    using BalanceGroup::BalanceGroup;
    void AddTeam(const ControlTeam& other) { AddGroup(other); }
};

#endif
