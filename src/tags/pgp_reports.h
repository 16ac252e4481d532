// The error reports kriPGP sends when a message cannot be read, in words a site owner
// understands: what was wrong, and what to do about it. HTML, as every report is; the
// only values they name are the module's own algorithm names and numbers.
//
// Thread rules: stateless.
#pragma once

#include "crypto/pgp_message.h"
#include "foundation/text_string.h"

namespace kri {

struct PgpReport {
    KRIString message;
    KRIString explanation;
};

// The report of a read that failed with outcome. REQUIRES: the status is neither kOk nor
// kNothing (the seed's failures, which stay silent).
PgpReport ReportOf(const PgpReadOutcome& outcome);

}  // namespace kri
