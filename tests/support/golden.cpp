// SPDX-License-Identifier: MIT
#include "golden.h"

#include "windows/names.h"

#include <QtGlobal>

#include <algorithm>
#include <string_view>

namespace golden {

namespace {

using K = Kind;
using namespace ::windows;

// Within each window the order is fixed too: the soak's random player picks among the controls
// by position, and a seed must keep playing the same game.
// clang-format off
constexpr Control tallix[] = {
    {"cmd1", K::Button, {3360, 120, 495, 495}, "1", "Press this to take one matchstick."},
    {"cmd2", K::Button, {4080, 120, 495, 495}, "2", "Press this to take two matchsticks."},
    {"cmd3", K::Button, {4800, 120, 495, 495}, "3", "Press this to take three matchsticks."},
    {"cmd4", K::Button, {5520, 120, 495, 495}, "4", "Press this to take four matchsticks."},
    {"lblNumberLeft", K::Label, {120, 120, 3015, 2775}, "",
     "This is the number of matchsticks left.", "Matchsticks left"},
    {"lblDisplay", K::Label, {3360, 840, 2655, 375}, "",
     "Abandon all hope ye who take me on ...", "Status line"},
    {"Label1", K::Label, {3720, 1440, 495, 255}, "ME",
     "Your greatest adversary"},
    {"Label2", K::Label, {5160, 1440, 495, 255}, "YOU",
     "Know thyself, know thy enemy. A hundred battles, a hundred victories."},
    {"lblMe", K::Label, {3360, 1800, 1215, 1095}, "",
     "This is the total number of matchsticks that I currently have.", "My total"},
    {"lblYou", K::Label, {4800, 1800, 1215, 1095}, "",
     "This is the total number of matchsticks that you currently have.", "Your total"},
};

// The label runs from 360 to 360 + 3975 = 4335, which is also the right edge of NO at 2640 + 1695,
// so it spans both buttons. At 96 dpi a pixel is 15 twips, and the label's corner lies at pixel
// (24, 8).
constexpr Control playAgain[] = {
    {"cmdYes", K::Button, {360, 840, 1695, 495}, "YES"},
    {"cmdNo", K::Button, {2640, 840, 1695, 495}, "NO"},
    {"Label1", K::Label, {360, 120, 3975, 495}, "Play again?"},
};

// A text box has no caption here, so its accessible name is given apart. The text itself is not
// repeated in the table: the window's row holds only its length and number of lines.
constexpr Control rules[] = {
    {"txtRules", K::TextBox, {120, 120, 5775, 4695}, "", "", "Rules"},
    {"cmdLetsgo", K::Button, {2520, 5160, 1095, 495}, "Let's Go!"},
};

// The button's bottom edge is 3000 + 495 = 3495, inside the client height of 3765.
constexpr Control fragment1[] = {
    {"txtFragment1", K::TextBox, {120, 120, 4455, 2535}, "", "", "Verse"},
    {"cmdSeeya", K::Button, {1800, 3000, 1095, 495}, "See Ya!"},
};

// cmdGoodbye is also the button's name in the fourth fragment, so a control's name identifies it
// only together with its window.
constexpr Control fragment2[] = {
    {"txtFragment2", K::TextBox, {120, 120, 4695, 2655}, "", "", "Verse"},
    {"cmdGoodbye", K::Button, {1800, 3000, 1335, 495}, "Goodbye"},
};

// The caption, not the name, tells what the player sees: Command1 reads "R.I.P".
constexpr Control fragment3[] = {
    {"txtFragment3", K::TextBox, {120, 120, 4695, 2535}, "", "", "Verse"},
    {"Command1", K::Button, {1920, 3000, 1215, 495}, "R.I.P"},
};

// The text box ends at 120 + 1575 = 1695 and the button starts at 2160 from the left. The free
// point (50, 140) that the routes double-click is (750, 2100) in twips, below the one and left of
// the other; moving either control may cover it.
constexpr Control fragment4[] = {
    {"txtFragment4", K::TextBox, {120, 120, 5175, 1575}, "", "", "Verse"},
    {"cmdGoodbye", K::Button, {2160, 1920, 1095, 495}, "Goodbye"},
};

// This button is 615 high where the others are 495; its bottom edge at 5040 + 615 = 5655 still
// fits the client height of 5805.
constexpr Control fragment5[] = {
    {"txtFragment5", K::TextBox, {120, 120, 3975, 4695}, "", "", "Verse"},
    {"cmdFarewell", K::Button, {1560, 5040, 1095, 615}, "Farewell"},
};

// Fields a row leaves out keep their defaults: the first two rows have a textLength of 0, which
// means no text to check, and the rules window has no first or last line and no closing message.
// The designators must follow the order of the fields in Window. Only the first fragment has a
// closing message without ending the game.
constexpr Window all[] = {
    {.name = formName(Tallix).text, .caption = "Tallix with Orvane!", .client = {6240, 3405},
     .minimize = true, .controls = tallix},
    {.name = formName(PlayAgain).text, .caption = "Play Again?", .client = {4755, 1560},
     .minimize = false, .controls = playAgain},
    {.name = formName(Rules).text, .caption = "Rules", .client = {5970, 5895},
     .minimize = true, .controls = rules, .textLength = 954, .lines = 7},
    {.name = formName(Fragment1).text, .caption = "Fragment 1 out of 5", .client = {4785, 3765},
     .minimize = true, .controls = fragment1, .textLength = 282, .lines = 8,
     .firstLine = " The glories of our blood and state",
     .lastLine = " With the poor crooked scythe and spade.",
     .closing = {"What's your problem?",
                 "Can't you just use the button provided?!"},
     .closingEnds = false},
    {.name = formName(Fragment2).text, .caption = "Fragment 2 out of 5", .client = {5010, 3615},
     .minimize = true, .controls = fragment2, .textLength = 313, .lines = 8,
     .firstLine = " Some men with swords may reap the field,",
     .lastLine = " When they, pale captives, creep to death.",
     .closing = {"Mystery of the missing fragments",
                 "There are five fragments altogether\r\n"
                 "See if you can find them!"},
     .closingEnds = true},
    {.name = formName(Fragment3).text, .caption = "Fragment 3 out of 5", .client = {5040, 3690},
     .minimize = false, .controls = fragment3, .textLength = 284, .lines = 8,
     .firstLine = " The garlands wither on your brow;",
     .lastLine = " Smell sweet, and blossom in their dust.",
     .closing = {"Fragments one to three",
                 "The first three fragments constitutes the poem\r\n"
                 "'Death the Leveller' by Corvin Ashdale"},
     .closingEnds = true},
    {.name = formName(Fragment4).text, .caption = "Fragment 4 out of 5", .client = {5505, 2565},
     .minimize = true, .controls = fragment4, .textLength = 176, .lines = 4,
     .firstLine = " The boast of heraldry, the pomp of power,",
     .lastLine = "    The paths of glory lead but to the grave",
     .closing = {"Fragment the fourth",
                 "The fourth fragment is a verse from\r\n"
                 "Elegy: Written in a Country Churchyard by Lucan Brevik"},
     .closingEnds = true},
    {.name = formName(Fragment5).text, .caption = "Fragment 5 out of 5", .client = {4290, 5805},
     .minimize = true, .controls = fragment5, .textLength = 433, .lines = 14,
     .firstLine = " Lives of great men all remind us",
     .lastLine = "     Learn to labour and to wait.",
     .closing = {"Fragment the fifth",
                 "The fifth fragment is by Mattias RidgeMoor Vantry."},
     .closingEnds = true},
};
// clang-format on

// The soak takes a window's place in this list for its place in the session's.
constexpr bool inSessionOrder()
{
    // A missing or extra row is caught here, before the loop pairs rows and names by index.
    if (std::size(all) != std::size_t(WindowCount))
        return false;
    // The names are compared by their characters; comparing the bare pointers would only compare
    // addresses.
    for (std::size_t i = 0; i < std::size(all); ++i) {
        if (std::string_view(all[i].name) != windowNames[i].text)
            return false;
    }
    return true;
}
// Checked while compiling: two rows swapped in the table stop the build instead of making the soak
// act on the wrong window.
static_assert(inSessionOrder());

// New shows no window, so its last field is null, while End leads to the second fragment. Check
// that field for null before making a string of it.
constexpr MenuItem fileItems[] = {
    {"mnuNew", "New", "F1", nullptr},
    {"mnuEnd", "End", "F9", formName(Fragment2).text},
};
// An item without a shortcut has an empty string, not null. The ampersand marks the letter after
// it as the mnemonic and is part of the caption to compare.
constexpr MenuItem aboutItems[] = {
    {"mnuGame", "The &Game", "", formName(Rules).text},
};
// Each menu holds a span over one of the arrays above, so those must stay at namespace scope to
// outlive it.
constexpr Menu menuBar[] = {
    {"mnuFile", "&File", fileItems},
    {"mnuAbout", "&About", aboutItems},
};

} // namespace

// The span views the static table without copying it, so it and the references taken from it stay
// valid for the whole run.
std::span<const Window> windows()
{
    return all;
}

// This too is a view of static data, with each menu's items reached through its own span.
std::span<const Menu> menus()
{
    return menuBar;
}

const Window& window(const QString& name)
{
    // The match is exact, including case, and the table is small enough for a search from the
    // front.
    const auto* found = std::find_if(std::begin(all), std::end(all), [&](const Window& w) {
        return name == QLatin1String(w.name);
    });
    // qFatal ends the program, so the end iterator is never dereferenced below, and the test log
    // names the window that was asked for.
    if (found == std::end(all))
        qFatal("golden: no window named %s", qPrintable(name));
    return *found;
}

// The window is looked up first because control names repeat: Label1 is "ME" in the main window
// and "Play again?" in the play-again window. An unknown window already stops the program in
// window().
const Control& control(const QString& windowName, const QString& name)
{
    const Window& w = window(windowName);
    const auto found = std::find_if(w.controls.begin(), w.controls.end(), [&](const Control& c) {
        return name == QLatin1String(c.name);
    });
    // The message gives both names, since the control may well exist in another window.
    if (found == w.controls.end())
        qFatal("golden: %s has no control named %s", w.name, qPrintable(name));
    return *found;
}

// The result depends on the order of the rows: for the main window, Kind::Button gives cmd1 and
// Kind::Label gives lblNumberLeft. Putting a new control before these changes what callers get.
const Control& first(const Window& w, Kind kind)
{
    const auto found = std::find_if(w.controls.begin(), w.controls.end(),
                                    [&](const Control& c) { return c.kind == kind; });
    // The kind is printed as its number in the enum: 0 for a button, 1 for a label, 2 for a text
    // box.
    if (found == w.controls.end())
        qFatal("golden: %s has no control of kind %d", w.name, int(kind));
    return *found;
}

// The address is joined with + rather than put in with arg(), so a percent sign in it stays as it
// is. The line break is CR LF, as the game asks for it; pass the result through shown() to compare
// it with a box's text.
QString playerWinsText(const QString& email)
{
    return QStringLiteral("Well Done. You won\r\nPlease email ") + email +
           QStringLiteral(" to tell me which combination of matchsticks you took.");
}

QString status(int pick)
{
    return QStringLiteral("I took %1. It is your turn").arg(pick);
}

QString shown(const QString& text)
{
    // replace() changes the string it is called on, so it works on a copy of the argument. Only
    // the pair is replaced: "a\r\nb" becomes "a\nb", while a lone CR or LF stays.
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace golden
