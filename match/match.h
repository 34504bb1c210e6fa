// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace match {

constexpr int opening = 25;
constexpr int maxTake = 4;

// A change of the match state that would not fit its field. No reachable match makes one.
class RangeError : public std::range_error
{
public:
    explicit RangeError(const char* operation);
    const char* operation() const { return operation_; }

private:
    const char* operation_;
};

// Which cell of the computer's rule decided a take.
struct RuleCell
{
    enum class Table { ChooseTake, Fourleft };
    Table table;
    int row;      // ChooseTake: SticksLeft mod 6; Fourleft: SticksLeft
    bool odd;     // ChooseTake: YourTotal odd; Fourleft: MyTotal odd
    uint8_t pick; // 0 where the cell assigns nothing
};

enum class Verdict { None, ComputerWins, PlayerWins };

// The state of one match and the arithmetic on it, each change range-tested against the width
// of its field. The fields keep the names and widths the game has always had.
class Match
{
public:
    int16_t SticksLeft = 0;
    uint8_t YourTotal = 0;
    uint8_t MyTotal = 0;
    uint8_t MyPick = 0; // survives new matches: the computer's most recent take
    int16_t Taken = 0;

    // A fresh pile; MyPick is left alone.
    void reset();

    // A turn's two steps, as the game plays them: the player takes `take` (the computer does not
    // answer a take that empties the pile), then the computer chooses its take and takes it.
    void playerTakes(int take)
    {
        NumLeft(static_cast<int16_t>(take));
        addYourTake(take);
    }
    void computerAnswers()
    {
        ChooseTake();
        takeMyPick();
    }

    void NumLeft(int16_t take);
    void addYourTake(int take);
    // MyPick moves from the pile to the computer.
    void takeMyPick();

    // Sets Taken and says which of the takes 1 to 4 may be offered.
    std::array<bool, maxTake> ButtonEnabled();

    void ChooseTake();
    void Fourleft();
    // The cell that ChooseTake would use now.
    RuleCell chooseTakeCell() const;
    RuleCell fourleftCell() const;

    Verdict verdict() const;
};

struct VerdictMessage
{
    std::string_view title;
    std::string text; // two lines, joined by ui::lineBreak
};

VerdictMessage verdictMessage(Verdict verdict, std::string_view contactEmail);

// What a screen reader says after a turn: the two takes (none by the computer when the player
// emptied the pile), then the position they left.
std::string turnAnnouncement(int yourTake, std::optional<int> myTake, const Match& after);
std::string newMatchAnnouncement();

} // namespace match
