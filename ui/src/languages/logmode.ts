// Colouring of log files: time stamps, severity words, addresses and literals. Severity words
// are case-sensitive (English in capitals, French in lower case or with a capital initial) and
// count only as whole words that start a token.
import type { StreamParser } from "@codemirror/language";

const NUMBERS: readonly RegExp[] = [
  /^\d{4}-\d{2}-\d{2}(?:[T ]\d{2}:\d{2}(?::\d{2})?(?:[.,]\d+)?(?:Z|[+-]\d{2}:?\d{2})?)?/,
  /^\d{1,2}[/.]\d{1,2}[/.]\d{2,4}/,
  /^\d{2}:\d{2}:\d{2}(?:[.,]\d+)?/,
];
const MONTH_DAY = /^(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\s+\d{1,2}\b/;
const KERNEL_SECONDS = /^\[\s*\d+\.\d+\]/;

/** Tried in order after the time stamps; the first that matches gives the token's style. */
const RULES: readonly (readonly [RegExp, string])[] = [
  [/^(?:FATAL|CRITICAL|CRIT|EMERG(?:ENCY)?|ALERT|ERROR|ERR|FAIL(?:ED|URE)?|PANIC|SEVERE|erreur|échec|Erreur|Échec)\b/, "invalid"],
  [/^(?:WARN(?:ING)?|AVERTISSEMENT|Avertissement|attention|Attention|NOTICE|DEPRECATED)\b/, "keyword"],
  [/^(?:INFO|INFORMATION|OK|SUCCESS|DONE)\b/, "atom"],
  [/^(?:DEBUG|DBG|TRACE|VERBOSE|FINE|FINER|FINEST)\b/, "comment"],
  [/^(?:https?|file|ftp):\/\/\S+/, "link"],
  [/^\d{1,3}(?:\.\d{1,3}){3}(?::\d+)?\b/, "number"],
  [/^"(?:[^"\\]|\\.)*"/, "string"],
  [/^0x[0-9a-fA-F]+\b/, "number"],
];

/** Letters, digits and underscore, and the Latin letters of U+00C0 to U+024F. */
const WORD_CHAR = /[A-Za-z0-9_\u00C0-\u024F]/;

export const logfile: StreamParser<unknown> = {
  name: "log",
  token(stream) {
    if (stream.eatSpace()) return null;
    if (NUMBERS.some((pattern) => stream.match(pattern))) return "number";
    if (stream.sol() && stream.match(MONTH_DAY)) return "number";
    if (stream.match(KERNEL_SECONDS)) return "number";
    for (const [pattern, style] of RULES) {
      if (stream.match(pattern)) return style;
    }
    stream.next();
    stream.eatWhile(WORD_CHAR);
    return null;
  },
};
