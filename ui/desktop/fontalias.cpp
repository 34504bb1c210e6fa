// SPDX-License-Identifier: MIT
#include "ui/desktop/fontalias.h"

#include <QApplication>
#include <QFont>

#include <fontconfig/fontconfig.h>

namespace ui {

namespace {

// Qt lists "Serif", "Sans Serif" and "Monospace" among its families, as faces without a file;
// fontconfig lists only families that some font file has.
bool hasFile(const QByteArray& family)
{
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = nullptr;
    if (pattern && objects &&
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.data())))
        fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return found;
}

// The family of fontconfig's best match for `alias`, asked as Qt asks for its fallbacks: the
// alias, an upright style and the user's languages.
QByteArray matchOf(const QByteArray& alias)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(alias.data()));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    QByteArray family;
    FcChar8* matched = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch)
        family = reinterpret_cast<const char*>(matched);
    if (match)
        FcPatternDestroy(match);
    return family;
}

} // namespace

void useInstalledDefaultFamily()
{
    QFont font = QApplication::font();
    const QByteArray family = font.family().toUtf8();
    if (family.isEmpty() || hasFile(family))
        return;
    if (const QByteArray matched = matchOf(family); !matched.isEmpty()) {
        font.setFamily(QString::fromUtf8(matched));
        QApplication::setFont(font);
    }
}

} // namespace ui
