#pragma once
// The date lmq puts into a question file's version line. With SOURCE_DATE_EPOCH set (seconds
// since 1970, the reproducible-builds convention) it is that day in the German short form the
// editor writes under a German locale, so a build gives the same bytes on any day; otherwise it
// is today in the user's short form, as the editor writes it.
#include <string>

namespace lmq {

// Windows-1252. Raises std::invalid_argument (UTF-8 text) for a SOURCE_DATE_EPOCH that is no
// count of seconds.
std::string versionDate();

}  // namespace lmq
