/*
 * Turns an errno value into Windows-1252 text. The environment names the locale and the C library
 * supplies the text for it. A built-in German table steps in when no locale is set, when it cannot
 * be loaded, or when a German one yields untranslated text. A number the table lacks then ends as
 * a numbered message.
 */
#include "platform/core/error_text.h"

#include <locale.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/core/text.h"

namespace platform {

namespace {

// Texts for the errors that files and folders meet, worded as the system's German ones.
const char* germanText(int errnum) {
  switch (errnum) {
    case EPERM: return "Die Operation ist nicht erlaubt";
    case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
    case EIO: return "Eingabe-/Ausgabefehler";
    case EACCES: return "Keine Berechtigung";
    case EBUSY: return "Das Ger\xE4t oder die Ressource ist belegt";
    case EEXIST: return "Die Datei existiert bereits";
    // The literal is split because a hex escape takes in every hex digit after it, so the b of
    // "ber" would become part of \xFC.
    case EXDEV: return "Ung\xFCltiger Link \xFC" "ber Ger\xE4tegrenzen hinweg";
    case ENOTDIR: return "Ist kein Verzeichnis";
    case EISDIR: return "Ist ein Verzeichnis";
    case EINVAL: return "Das Argument ist ung\xFCltig";
    case ENFILE: return "Zu viele offene Dateien im System";
    case EMFILE: return "Zu viele offene Dateien";
    case ETXTBSY: return "Das Programm wird gerade ausgef\xFChrt";
    case EFBIG: return "Die Datei ist zu gro\xDF";
    case ENOSPC: return "Auf dem Ger\xE4t ist kein Speicherplatz mehr verf\xFC" "gbar";
    case EROFS: return "Das Dateisystem ist nur lesbar";
    case EMLINK: return "Zu viele Links";
    case ENAMETOOLONG: return "Der Dateiname ist zu lang";
    case ENOTEMPTY: return "Das Verzeichnis ist nicht leer";
    case ELOOP: return "Zu viele Ebenen aus symbolischen Links";
    case EDQUOT: return "Der Plattenplatz-Anteil (Quota) ist \xFC" "berschritten";
    case ENOMEM: return "Nicht gen\xFCgend Hauptspeicher verf\xFC" "gbar";
    default: return nullptr;
  }
}

// The locale the user asked for, as the C library reads it; empty for none (C, POSIX).
std::string messagesLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset. The first non-empty one decides, so LC_ALL=C gives no
    // locale even with LANG=de_DE.UTF-8.
    if (!value || !*value) continue;
    std::string_view v = value;
    if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) return {};
    return std::string(v);
  }
  return {};
}

// Works through its own locale object, so the process's global locale stays as it is. The result
// is empty when the named locale cannot be loaded.
std::string inLocale(int errnum, const std::string& name) {
  locale_t loc = ::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name.c_str(), locale_t(0));
  if (!loc) return {};
  std::string text = ::strerror_l(errnum, loc);
  ::freelocale(loc);
  return text;
}

}  // namespace

std::string localizedErrorText(int errnum) {
  const std::string name = messagesLocale();
  const bool german = name.empty() || name.rfind("de", 0) == 0;
  if (!name.empty()) {
    // Text equal to the "C" locale's counts as untranslated, but only for a German locale and a
    // number in the table; otherwise the system's text stands, even if it is English.
    std::string text = inLocale(errnum, name);
    // A German locale whose texts the system lacks still gets German ones.
    if (!text.empty() && !(german && germanText(errnum) && text == inLocale(errnum, "C")))
      return utf8ToWin1252(text);
  }
  if (const char* text = germanText(errnum)) return text;
  return "Systemfehler " + std::to_string(errnum);
}

}  // namespace platform
