// SPDX-License-Identifier: MIT
#include "windows/sidewindows.h"

#include "windows/frmfragment.h"
#include "windows/frmplayagain.h"
#include "windows/frmrules.h"
#include "windows/names.h"

namespace windows {

void registerForms(ui::Session& session)
{
    session.add(formName(PlayAgain), [] { return std::make_unique<FrmPlayAgain>(); });
    session.add(formName(Rules), [] { return std::make_unique<FrmRules>(); });
    for (const FragmentRecord& record : fragmentRecords()) {
        // Capturing by reference is sound after the loop ends, as record names an element of the
        // static table, not a loop copy; the form keeps that same reference.
        session.add(record.name, [&record] { return std::make_unique<FrmFragment>(record); });
    }
}

} // namespace windows
