// SPDX-License-Identifier: MIT
#include "match/match.h"

#include "ui/linebreak.h"

#include <limits>

namespace match {

namespace {

// The callers do their arithmetic in int, so the true result arrives here and is tested before it
// is narrowed: 255 + 1 reaches a uint8_t field as 256 and throws instead of wrapping to 0.
template <typename Field> Field checked(int value, const char* operation)
{
    if (value < std::numeric_limits<Field>::min() || value > std::numeric_limits<Field>::max())
        throw RangeError(operation);
    return static_cast<Field>(value);
}

// The computer's takes by SticksLeft mod 6, for YourTotal odd and even; 0 assigns nothing.
constexpr uint8_t chooseTakeTable[6][2] = {
    {1, 0}, {2, 1}, {3, 1}, {4, 2}, {4, 3}, {0, 4},
};

// With four or fewer left, by SticksLeft, for MyTotal odd and even.
constexpr uint8_t fourleftTable[5][2] = {
    {0, 0}, {1, 1}, {1, 2}, {3, 2}, {3, 4},
};

} // namespace

// Keeps the bare pointer for operation(), so the name passed in must outlive the exception; the
// callers here pass string literals.
RangeError::RangeError(const char* operation)
    : std::range_error(std::string("Overflow in ") + operation), operation_(operation)
{}

void Match::reset()
{
    // Taken also keeps its old value, until ButtonEnabled next derives it from SticksLeft.
    SticksLeft = opening;
    MyTotal = 0;
    YourTotal = 0;
}

// Only the width of the field is tested, not the pile: taking 4 from 3 stores -1 without a throw.
void Match::NumLeft(int16_t take)
{
    SticksLeft = checked<int16_t>(SticksLeft - take, "NumLeft");
}

void Match::addYourTake(int take)
{
    YourTotal = checked<uint8_t>(YourTotal + take, "YourTotal");
}

// Uses whatever MyPick holds, so ChooseTake has to run first.
void Match::takeMyPick()
{
    SticksLeft = checked<int16_t>(SticksLeft - MyPick, "MyMove");
    MyTotal = checked<uint8_t>(MyTotal + MyPick, "MyTotal");
}

std::array<bool, maxTake> Match::ButtonEnabled()
{
    Taken = checked<int16_t>(opening - SticksLeft, "ButtonEnabled");
    std::array<bool, maxTake> enabled{};
    // Index i stands for a take of i + 1. With 2 left, Taken is 23, which passes 24 and 23 but not
    // 22, so only the takes 1 and 2 are offered.
    for (std::size_t i = 0; i < enabled.size(); ++i)
        enabled[i] = Taken <= opening - static_cast<int>(i + 1);
    return enabled;
}

RuleCell Match::chooseTakeCell() const
{
    const bool odd = YourTotal % 2 == 1;
    // The remainder of a negative number is negative in C++; adding 6 and reducing again keeps the
    // row within 0 to 5, so -1 gives 5.
    const int r = (SticksLeft % 6 + 6) % 6;
    return {RuleCell::Table::ChooseTake, r, odd, chooseTakeTable[r][odd ? 0 : 1]};
}

RuleCell Match::fourleftCell() const
{
    const bool odd = MyTotal % 2 == 1;
    // A count outside 1 to 4 uses row 0, which assigns nothing, while the returned cell still
    // reports the real SticksLeft.
    const int row = SticksLeft >= 1 && SticksLeft <= 4 ? SticksLeft : 0;
    return {RuleCell::Table::Fourleft, SticksLeft, odd, fourleftTable[row][odd ? 0 : 1]};
}

void Match::ChooseTake()
{
    if (SticksLeft <= 4) {
        Fourleft();
        return;
    }
    // A pick of 0 leaves MyPick as it was, so the computer repeats its previous take. With 23 left
    // and YourTotal 2, row 5 in the even column gives 4.
    if (const RuleCell cell = chooseTakeCell(); cell.pick != 0)
        MyPick = cell.pick;
}

void Match::Fourleft()
{
    if (const RuleCell cell = fourleftCell(); cell.pick != 0)
        MyPick = cell.pick;
}

// The totals of a finished match add up to 25, so exactly one is even: 13 for the player and 12
// for the computer gives 1 > 0, a win for the computer.
Verdict Match::verdict() const
{
    if (SticksLeft != 0)
        return Verdict::None;
    // Only the parities count: the computer wins when it alone holds an even number.
    return YourTotal % 2 > MyTotal % 2 ? Verdict::ComputerWins : Verdict::PlayerWins;
}

// Every verdict but ComputerWins gets the winner's text, None included, so the caller must rule
// None out first.
VerdictMessage verdictMessage(Verdict verdict, std::string_view contactEmail)
{
    if (verdict == Verdict::ComputerWins) {
        std::string text = "I won this time but don't be disheartened.";
        text += ui::lineBreak;
        text += "If at first you don't suceed, try and try again!";
        return {"GameOver", text};
    }
    std::string text = "Well Done. You won";
    text += ui::lineBreak;
    text += "Please email ";
    text += contactEmail;
    text += " to tell me which combination of matchsticks you took.";
    return {"You are a genius!", text};
}

std::string turnAnnouncement(int yourTake, std::optional<int> myTake, const Match& after)
{
    // Numbers without nouns, so that no count needs a plural. Appended piece by piece: GCC 12
    // at -O3 takes "text" + std::to_string(n) for an overlapping copy (-Wrestrict).
    std::string sentence;
    auto add = [&sentence](std::string_view text, int number) {
        sentence += text;
        sentence += std::to_string(number);
    };
    add("You took ", yourTake);
    if (myTake)
        add(". I took ", *myTake);
    add(". ", after.SticksLeft);
    add(" left. Me ", after.MyTotal);
    add(", you ", after.YourTotal);
    sentence += '.';
    if (after.SticksLeft > 0)
        sentence += " Your turn.";
    return sentence;
}

std::string newMatchAnnouncement()
{
    std::string sentence = "New match. ";
    sentence += std::to_string(opening);
    sentence += " matchsticks. Your turn.";
    return sentence;
}

} // namespace match
