// SPDX-License-Identifier: MIT
// Every match the computer's rule allows, played out for the rule tests and the benchmark.
#pragma once

#include "match/match.h"

#include <cstddef>

namespace playout {

enum class Ended { No, OnPlayersTake, OnComputersTake };

// One turn from the position the player faced.
struct Turn
{
    const match::Match& faced;
    int take;
    const match::Match& answered; // after the player's take: what the computer answers
    const match::Match& after;
    Ended ended;
    int number; // 1 for a match's first turn
};

// From `faced` on, the player tries each take offered and the computer answers, to every end.
// visit(const Turn&) sees each turn and returns false to stop; so does playOut then.
template <typename Visit> bool playOut(const match::Match& faced, Visit& visit, int number = 1)
{
    match::Match probe = faced;
    const auto offered = probe.ButtonEnabled();
    for (int take = 1; take <= match::maxTake; ++take) {
        if (!offered[static_cast<std::size_t>(take - 1)])
            continue;
        match::Match answered = faced;
        answered.MyPick = 0; // a rule cell that assigned nothing would take nothing
        answered.playerTakes(take);
        match::Match after = answered;
        Ended ended = Ended::OnPlayersTake;
        if (answered.SticksLeft != 0) {
            after.computerAnswers();
            ended = after.SticksLeft == 0 ? Ended::OnComputersTake : Ended::No;
        }
        if (!visit(Turn{faced, take, answered, after, ended, number}))
            return false;
        if (ended == Ended::No && !playOut(after, visit, number + 1))
            return false;
    }
    return true;
}

} // namespace playout
