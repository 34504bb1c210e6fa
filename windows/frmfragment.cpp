// SPDX-License-Identifier: MIT
#include "windows/frmfragment.h"

#include "ui/controls.h"
#include "ui/linebreak.h"
#include "windows/look.h"
#include "windows/names.h"

#include <vector>

namespace windows {

namespace {

// The layout tables' vocabulary; the code below names the window services in full.
using ui::ControlLayout;
using ui::FontRequest;
using ui::Kind;
using ui::SystemColour;

// Texts and layouts as they stand, one line each.
// clang-format off
constexpr const char* verse1[] = {
    " The glories of our blood and state",
    "     Are shadows, not substantial things;",
    " There is no armour against fate;",
    "     Death lays his icy hand on kings:",
    "         Sceptre and Crown",
    "         Must tumble down",
    " And in the dust be equal made",
    " With the poor crooked scythe and spade.",
};

// The leading spaces belong to the text: joinLines neither adds nor trims any, so the indents have
// to be spelt out here.
constexpr const char* verse2[] = {
    " Some men with swords may reap the field,",
    "     And plant fresh laurels where they kill;",
    " But their strong nerves at last must yield;",
    "     They tame but one another still:",
    "         Early or late",
    "         They stoop to fate,",
    " And must give up their murmuring breath",
    " When they, pale captives, creep to death.",
};

constexpr const char* verse3[] = {
    " The garlands wither on your brow;",
    "     Then boast no more your mighty deeds;",
    " Upon Death's purple altar now",
    "     See where the victor-victim bleeds:",
    "         Your heads must come",
    "         To the cold tomb;",
    " Only the actions of the just",
    " Smell sweet, and blossom in their dust.",
};

constexpr const char* verse4[] = {
    " The boast of heraldry, the pomp of power,",
    "    And all that beauty, all that wealth e'er gave",
    " Await alike th' inevitable hour:-",
    "    The paths of glory lead but to the grave",
};

// The two empty strings are lines of their own. joinLines puts a break on either side of each,
// which leaves a blank line between the stanzas.
constexpr const char* verse5[] = {
    " Lives of great men all remind us",
    "     We can make our lives sublime,",
    " And, departing, leave behind us",
    "     Footprints on the sands of time;",
    "",
    " Footprints, that perhaps another,",
    "     Sailing o'er life's solemn main,",
    " A forlorn and shipwrecked brother,",
    "     Seeing, shall take heart again.",
    "",
    " Let us, then, be up and doing,",
    "     With a heart for any fate;",
    " Still achieving, still pursuing,",
    "     Learn to labour and to wait.",
};

constexpr const char* closing1[] = {"Can't you just use the button provided?!"};
constexpr const char* closing2[] = {"There are five fragments altogether",
                                    "See if you can find them!"};
constexpr const char* closing3[] = {"The first three fragments constitutes the poem",
                                    "'Death the Leveller' by Corvin Ashdale"};
constexpr const char* closing4[] = {"The fourth fragment is a verse from",
                                    "Elegy: Written in a Country Churchyard by Lucan Brevik"};
constexpr const char* closing5[] = {"The fifth fragment is by Mattias RidgeMoor Vantry."};

// The verse and closingText members are spans that only point at the arrays above, so those arrays
// must last as long as this table. Sizes and boxes are in twips: the first client area, 4785 by
// 3765, comes to 319 by 251 pixels. The designated initialisers must keep the member order of
// FragmentRecord.
constexpr FragmentRecord records[] = {
    {.name = formName(Fragment1),
     .window = {.caption = "Fragment 1 out of 5",
                .client = {4785, 3765},
                .minimizeButton = true,
                .icon = "skull"},
     .textBox = "txtFragment1", .textBoxSize = {4455, 2535},
     .button = "cmdSeeya", .buttonCaption = "See Ya!", .buttonBox = {1800, 3000, 1095, 495},
     .buttonFirst = true, .verse = verse1,
     .closingTitle = "What's your problem?", .closingText = closing1,
     .closingEnds = false, .dblClickShows = std::nullopt},
    {.name = formName(Fragment2),
     .window = {.caption = "Fragment 2 out of 5",
                .client = {5010, 3615},
                .minimizeButton = true,
                .icon = "skull-crossbones"},
     .textBox = "txtFragment2", .textBoxSize = {4695, 2655},
     .button = "cmdGoodbye", .buttonCaption = "Goodbye", .buttonBox = {1800, 3000, 1335, 495},
     .buttonFirst = false, .verse = verse2,
     .closingTitle = "Mystery of the missing fragments", .closingText = closing2,
     .closingEnds = true, .dblClickShows = std::nullopt},
    {.name = formName(Fragment3),
     .window = {.caption = "Fragment 3 out of 5",
                .client = {5040, 3690},
                .minimizeButton = false,
                .icon = "skull"},
     .textBox = "txtFragment3", .textBoxSize = {4695, 2535},
     .button = "Command1", .buttonCaption = "R.I.P", .buttonBox = {1920, 3000, 1215, 495},
     .buttonFirst = false, .verse = verse3,
     .closingTitle = "Fragments one to three", .closingText = closing3,
     .closingEnds = true, .dblClickShows = std::nullopt},
    {.name = formName(Fragment4),
     .window = {.caption = "Fragment 4 out of 5",
                .client = {5505, 2565},
                .minimizeButton = true,
                .icon = "skull-crossbones-bone",
                .background = SystemColour::ScrollBar},
     .textBox = "txtFragment4", .textBoxSize = {5175, 1575},
     .button = "cmdGoodbye", .buttonCaption = "Goodbye", .buttonBox = {2160, 1920, 1095, 495},
     .buttonFirst = false, .verse = verse4,
     .closingTitle = "Fragment the fourth", .closingText = closing4,
     .closingEnds = true, .dblClickShows = formName(Fragment5)},
    {.name = formName(Fragment5),
     .window = {.caption = "Fragment 5 out of 5",
                .client = {4290, 5805},
                .minimizeButton = true,
                .icon = "cloud"},
     .textBox = "txtFragment5", .textBoxSize = {3975, 4695},
     .button = "cmdFarewell", .buttonCaption = "Farewell", .buttonBox = {1560, 5040, 1095, 615},
     .buttonFirst = false, .verse = verse5,
     .closingTitle = "Fragment the fifth", .closingText = closing5,
     .closingEnds = true, .dblClickShows = std::nullopt},
};
// clang-format on

constexpr int textBoxMargin = 120;
constexpr FontRequest verseFont{.face = &palatino, .points = 12, .bold = true, .italic = true};
constexpr FontRequest buttonFont{.face = &palatino, .points = 8.25, .bold = true, .italic = true};

// Breaks go between lines, not after the last: the four lines of verse4 get three breaks, a single
// line gets none, and an empty span gives an empty string.
QString joinLines(std::span<const char* const> lines)
{
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Testing the index rather than the text keeps the blank lines of verse5: its fifth entry
        // is empty but still gets its break.
        if (i > 0)
            text += QLatin1String(ui::lineBreak);
        text += QString::fromUtf8(lines[i]);
    }
    return text;
}

} // namespace

// The span views the static table, so it and references to its records stay good for the whole
// run. registerForms and FrmFragment hold such references, which a table built on the fly would
// leave dangling.
std::span<const FragmentRecord> fragmentRecords()
{
    return records;
}

// record_ is a reference, not a copy, so the record must outlive the form. The base class is set
// up from the parameter because record_ is bound only after it.
FrmFragment::FrmFragment(const FragmentRecord& record)
    : Form(record.name, record.window), record_(record)
{
    // Only the record of Fragment4 names a window here, Fragment5; for the others no handler is
    // set. The name is copied into the lambda inside the test, so an empty optional is never
    // dereferenced.
    if (record.dblClickShows)
        reactToDblClick([this, shown = *record.dblClickShows] { session().show(shown); });
}

// Static, so the text can be had from a record alone, with no window made; onLoad shows this same
// string.
QString FrmFragment::verse(const FragmentRecord& record)
{
    return joinLines(record.verse);
}

QString FrmFragment::closingText(const FragmentRecord& record)
{
    return joinLines(record.closingText);
}

void FrmFragment::build(ui::Window& window)
{
    // The position is the same in every fragment window and only the size comes from the record:
    // in Fragment1 the box spans 120 to 2655 twips downwards, clear of the button at 3000.
    const ControlLayout text{.name = record_.textBox,
                             .kind = Kind::TextBox,
                             .box = {textBoxMargin, textBoxMargin, record_.textBoxSize.width,
                                     record_.textBoxSize.height},
                             .font = verseFont,
                             .background = SystemColour::ScrollBar,
                             .accessibleName = "Verse"};
    const ControlLayout button{.name = record_.button,
                               .kind = Kind::Button,
                               .caption = record_.buttonCaption,
                               .box = record_.buttonBox,
                               .font = buttonFont};
    // The order of this list is what buttonFirst decides: Fragment1 adds its button before the
    // text box, the rest add the text box first.
    const std::vector<ControlLayout> controls =
        record_.buttonFirst ? std::vector{button, text} : std::vector{text, button};
    // Has to come before the need calls below, which ask for the controls by the names given in
    // these layouts.
    ui::addControls(window.client(), controls);
    // Nothing here is to be typed into: the ordinary pointer, not a text cursor, over the verse.
    need<ui::TextBox>(record_.textBox)->viewport()->setCursor(Qt::ArrowCursor);
    // The button ends the session without looking at closingEnds, so it does so in Fragment1 too,
    // where closing the window does not. With the client widget as context, Qt drops the
    // connection when that widget is destroyed.
    QObject::connect(need<ui::Button>(record_.button), &QPushButton::clicked, window.client(),
                     [this] { session().end(); });
}

void FrmFragment::onLoad()
{
    need<ui::TextBox>(record_.textBox)->setText(verse(record_));
}

void FrmFragment::onUnload()
{
    messageBox(closingText(record_), QString::fromUtf8(record_.closingTitle));
    // The message above is shown whatever this flag says. Only Fragment1 has it false, so closing
    // that window does not end the session here; closing any other fragment does.
    if (record_.closingEnds)
        session().end();
}

} // namespace windows
