// SPDX-License-Identifier: MIT
#include "ui/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringDecoder>

#include <map>
#include <utility>

namespace ui {

namespace {

// The options that QGuiApplication, QApplication and the X11 platform plugin read from the
// arguments, in the "-name value" form they all read.
const char* const toolkitOptionsWithValue[] = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "qwindowicon",
    "qwindowtitle",    "session",
    "display",         "geometry",
    "title",           "name",
    "visual",          "style",
    "stylesheet",
};
// Registered without a value name, so a flag leaves the next word alone: in "-reverse abc", abc is
// a stray argument and is refused.
const char* const toolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "testability"};

// Counted in UTF-16 units after escaping, with the three dots included but not the quotes that
// quoted() adds.
constexpr qsizetype shownLength = 60;

// Characters written as C and the shell write them.
constexpr std::pair<char16_t, const char*> namedEscapes[] = {
    {u'\\', "\\\\"}, {u'\n', "\\n"}, {u'\r', "\\r"}, {u'\t', "\\t"},  {u'\a', "\\a"},
    {u'\b', "\\b"},  {u'\f', "\\f"}, {u'\v', "\\v"}, {u'\x1b', "\\e"}};

// One character, or a surrogate pair, as it is shown.
QString escaped(QStringView character, bool inQuotes)
{
    // Two units are taken to be a valid pair, which shown() checks before passing them. An
    // unpaired surrogate arrives alone and keeps its own code, to be caught by category below.
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                                : char32_t(character[0].unicode());
    // Looked up before the control range below, which would otherwise turn a newline into \x0a.
    // The backslash is in the table too, so a typed backslash and n cannot be mistaken for a
    // newline.
    for (const auto& [special, shown] : namedEscapes) {
        if (code == special)
            return QString::fromLatin1(shown);
    }
    // Only text that stands between single quotes needs its own quotes escaped.
    if (code == '\'')
        return inQuotes ? QStringLiteral("\\'") : QStringLiteral("'");
    const auto category = QChar::category(code);
    // Covers C0, DEL and C1 controls: code 1 becomes \x01 and code 0x85 becomes \x85.
    if (code < 0x20 || (code >= 0x7f && code < 0xa0))
        return QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'));
    // Bidirectional overrides, zero-width marks, line separators and unpaired surrogates would
    // reorder, hide or break what follows.
    if (category == QChar::Other_Format || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph || category == QChar::Other_Surrogate ||
        category == QChar::Other_NotAssigned)
        return QStringLiteral("\\u{%1}").arg(uint(code), 4, 16, QLatin1Char('0'));
    return character.toString();
}

// The pieces joined, cut with "..." where they would pass `length`.
QString joined(const QStringList& pieces, qsizetype length)
{
    QString result;
    // With a length of 10 and eleven one-letter pieces, cut stops at 7; the eleventh piece does
    // not fit, so seven letters and the dots are returned, 10 in all. Ten letters would come back
    // whole. Cutting falls between pieces, so an escape is never split.
    qsizetype cut = 0; // the length of what fits before "..."
    for (const QString& piece : pieces) {
        if (result.size() + piece.size() > length) {
            result.truncate(cut);
            return result + QStringLiteral("...");
        }
        result += piece;
        if (result.size() <= length - 3)
            cut = result.size();
    }
    return result;
}

QString shown(const QString& text, bool inQuotes, qsizetype length = shownLength)
{
    QStringList pieces;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one piece, so it can be neither escaped by halves nor cut
        // apart.
        const qsizetype width =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        pieces << escaped(QStringView(text).sliced(i, width), inQuotes);
        i += width;
    }
    return joined(pieces, length);
}

QString helpText(const ProgramInfo& program)
{
    const QString name = QString::fromUtf8(program.name);
    // Both texts go into a single arg() call, which fills the places in one pass: a percent sign
    // in the description is not taken for a place marker.
    return QStringLiteral("Usage: %1 [options]\n"
                          "%2.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Print this help and exit.\n"
                          "  -v, --version  Print the version and exit.\n"
                          "\n"
                          "The toolkit's own options, such as -platform NAME, -style NAME and\n"
                          "-reverse, are passed to it (also written --platform=NAME); see %1(6).\n")
        .arg(name, QString::fromUtf8(program.description));
}

// Not to run: a text to print, and the status to exit with.
CommandLineOutcome stop(int status, QString output, QString error)
{
    CommandLineOutcome outcome;
    outcome.run = false;
    outcome.status = status;
    outcome.output = std::move(output);
    outcome.error = std::move(error);
    return outcome;
}

// Status 1, with the text in error and nothing in output. Callers pass `what` with the user's
// words already escaped by quoted() or printable().
CommandLineOutcome refuse(const ProgramInfo& program, const QString& what)
{
    const QString name = QString::fromUtf8(program.name);
    return stop(1, {}, QStringLiteral("%1: %2; try '%1 --help'\n").arg(name, what));
}

QString undashed(QString argument)
{
    while (argument.startsWith(QLatin1Char('-')))
        argument.remove(0, 1);
    return argument;
}

// The argument as the user wrote it that names the option the parser did not know.
QString spelled(const QStringList& arguments, const QString& option)
{
    // Starts at 1 to pass over the program's name, and stops at a bare "--", after which words are
    // no longer options.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--"))
            break;
        const QString bare = undashed(argument);
        // For the option foo, "--foo=1" is stripped to "foo=1", whose part before the equals sign
        // matches, and is returned as typed. The size comparison demands at least one dash, so a
        // plain word foo is not taken for the option.
        if (bare.section(QLatin1Char('='), 0, 0) == option && bare.size() < argument.size())
            return argument;
    }
    return QStringLiteral("--") + option;
}

// The argument that gave a toolkit option an empty value ("--platform=" or "-platform ''").
QString emptyValue(const QStringList& arguments, const QString& option)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString bare = undashed(arguments[i]);
        // Matches either spelling: the equals sign with nothing after it, or the name followed by
        // an empty argument. The bounds test keeps a name in last place from reading past the
        // list.
        if (bare == option + QLatin1Char('=') ||
            (bare == option && i + 1 < arguments.size() && arguments[i + 1].isEmpty()))
            return arguments[i];
    }
    return QStringLiteral("-") + option;
}

} // namespace

QString quoted(const QString& text)
{
    // Quotes and backslashes within the text are escaped, so the closing quote is unmistakable:
    // it's is shown as 'it\'s'.
    return QLatin1Char('\'') + shown(text, true) + QLatin1Char('\'');
}

QString printable(const QString& text, qsizetype length)
{
    return shown(text, false, length);
}

QString printable(const QByteArray& bytes, qsizetype length)
{
    QStringList pieces;
    for (qsizetype i = 0; i < bytes.size();) {
        // The shortest run from here that the toolkit decodes as UTF-8 without error.
        qsizetype width = 0;
        QString character;
        // A UTF-8 sequence has at most four bytes. For C3 A9, one byte alone is an error and two
        // decode to é, so width becomes 2. Each try gets a new decoder, so an earlier error does
        // not carry over.
        for (qsizetype tried = 1; tried <= 4 && i + tried <= bytes.size() && !width; ++tried) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            character = utf8(bytes.sliced(i, tried));
            if (!utf8.hasError())
                width = tried;
        }
        // No run from here decodes: this byte alone is shown, FF as \xff, and decoding resumes at
        // the next one, so readable text after it survives.
        if (!width) {
            pieces << QStringLiteral("\\x%1").arg(uint(uchar(bytes[i])), 2, 16, QLatin1Char('0'));
            ++i;
            continue;
        }
        pieces << escaped(character, false);
        i += width;
    }
    return joined(pieces, length);
}

CommandLineOutcome parseCommandLine(const QStringList& arguments, const ProgramInfo& program)
{
    QCommandLineParser parser;
    // Single-dash words such as -platform are the toolkit's long options, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // Kept for the loop at the end, which uses it to tell options that carry a value from bare
    // flags.
    QStringList withValue;
    for (const char* name : toolkitOptionsWithValue) {
        withValue << QString::fromLatin1(name);
        parser.addOption(QCommandLineOption(withValue.last(), {}, QStringLiteral("value")));
    }
    for (const char* name : toolkitFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    // Errors and stray words are dealt with before help and version, so --help beside an unknown
    // option is still refused.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return refuse(program, QStringLiteral("unknown option %1")
                                       .arg(quoted(spelled(arguments, unknown.first()))));
        // The parser's sentence loses its full stop and its capital to fit between the program's
        // name and the hint that refuse() adds.
        QString reason = parser.errorText();
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        return refuse(program, printable(reason));
    }
    if (const QStringList stray = parser.positionalArguments(); !stray.isEmpty())
        return refuse(program, QStringLiteral("unexpected argument %1").arg(quoted(stray.first())));
    // Help is looked at first, so it wins when both it and the version are asked for.
    if (parser.isSet(help))
        return stop(0, helpText(program), {});
    if (parser.isSet(version))
        return stop(0,
                    QStringLiteral("%1 %2\n").arg(QString::fromUtf8(program.name),
                                                  QString::fromUtf8(program.version)),
                    {});

    CommandLineOutcome outcome;
    // The first entry is the program's name, as in argv; an empty argument list falls back to the
    // name in `program`.
    outcome.toolkitArguments << arguments.value(0, QString::fromUtf8(program.name));
    // Each option's values in the order given; optionNames() lists a name once per use.
    std::map<QString, qsizetype> used;
    // Options are written out afresh in one form: "--platform=xcb" becomes "-platform" and "xcb".
    for (const QString& name : parser.optionNames()) {
        outcome.toolkitArguments << QLatin1Char('-') + name;
        if (!withValue.contains(name))
            continue;
        // The count starts at 0 for each name. In "-style a -platform xcb -style b" the first
        // style takes a and the second b.
        const QString value = parser.values(name).value(used[name]++);
        if (value.isEmpty())
            return refuse(
                program,
                QStringLiteral("empty value after %1").arg(quoted(emptyValue(arguments, name))));
        outcome.toolkitArguments << value;
        // Overwritten at each use, so the last style given is the one kept.
        if (name == QStringLiteral("style"))
            outcome.style = value;
    }
    return outcome;
}

} // namespace ui
