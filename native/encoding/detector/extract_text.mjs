// Extracts the detector's text (text/, see text/README.md) from the gettext catalogues that
// Debian packages install under /usr/share/locale: run once by hand when the text is to change,
// never by the build. Usage: node extract_text.mjs
//
// The catalogues are split by text domain, so that the strings a model is trained on are never
// the strings it is tested with: training takes one set of domains, the corpus test another.
// A string of a tested domain that a training domain holds too is left out. Each set is thinned
// to a size that keeps the repository small, by taking strings evenly over all of it.
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { languages } from "./languages.mjs";

const localeRoot = "/usr/share/locale";
const textFolder = join(dirname(fileURLToPath(import.meta.url)), "text");

// GTK 3, GLib, GdkPixbuf, WebKitGTK, the MIME type names and the ISO country and currency names.
const trainingDomains = [
  "gtk30", "gtk30-properties", "glib20", "gdk-pixbuf", "WebKitGTK-4.1", "shared-mime-info",
  "iso_3166", "iso_3166-1", "iso_4217",
];
// Desktop libraries and system tools, none of them about text editing.
const testedDomains = [
  "Linux-PAM", "at-spi2-core", "gsettings-desktop-schemas", "libpeas-1.0", "libsecret",
  "libsoup-3.0", "glib-networking", "json-glib-1.0", "xdg-user-dirs", "mate-desktop",
  "PackageKit", "apt", "libapt-pkg6.0", "python-apt", "software-properties", "dpkg",
  "coreutils", "bash", "grep", "sed", "tar", "wget", "diffutils", "findutils",
  "gettext-runtime", "make", "shadow", "gst-plugins-base-1.0", "gst-plugins-good-1.0",
  "gstreamer-1.0", "appstream", "avahi", "libadwaita", "openbox", "systemd", "libc",
];
// Characters kept per language and set.
const trainingSize = 50_000;
const testedSize = 30_000;

// Vietnamese in its legacy encoding (windows-1258) writes a tone mark as a combining character
// after its letter, but on the letters that the encoding has whole.
const toneMarks = new Set(["\u0300", "\u0301", "\u0303", "\u0309", "\u0323"]);
const wholeWithTone = new Set([..."ÀÁÈÉÍÓÙÚàáèéíóùú"]);
function vietnameseLegacyForm(s) {
  let out = "";
  for (const ch of s.normalize("NFC")) {
    const parts = [...ch.normalize("NFD")];
    const tones = parts.filter((p) => toneMarks.has(p));
    if (wholeWithTone.has(ch) || tones.length === 0) out += ch;
    else out += parts.filter((p) => !toneMarks.has(p)).join("").normalize("NFC") + tones.join("");
  }
  return out;
}
const legacyForms = { vi: vietnameseLegacyForm };

// The translated strings of one .mo file (plural forms apart), without the header entry and
// without entries left identical to their English original; or, asked for, the originals.
function readCatalogue(path, originalsWanted = false) {
  const data = readFileSync(path);
  const magic = data.readUInt32LE(0);
  const read = magic === 0x950412de ? (o) => data.readUInt32LE(o) : (o) => data.readUInt32BE(o);
  if (magic !== 0x950412de && read(0) !== 0x950412de) throw new Error(`${path}: not a catalogue`);
  const count = read(8);
  const originals = read(12);
  const translations = read(16);
  const text = (table, i) => {
    const length = read(table + 8 * i);
    const offset = read(table + 8 * i + 4);
    if (offset + length > data.length) throw new Error(`${path}: entry ${i} out of bounds`);
    return data.toString("utf8", offset, offset + length);
  };
  const out = [];
  for (let i = 0; i < count; i++) {
    const original = text(originals, i);
    if (original === "") continue;
    const english = new Set(original.split("\0"));
    if (originalsWanted) {
      out.push(...english);
      continue;
    }
    for (const form of text(translations, i).split("\0")) {
      if (form.trim() !== "" && !english.has(form) && !form.includes("\uFFFD")) out.push(form);
    }
  }
  return out;
}

// The distinct strings of a language's folders in the domains given, in their order, in the
// form its legacy encodings write.
function languageStrings(language, domains) {
  const form = legacyForms[language.code] ?? ((s) => s);
  const seen = new Set();
  const out = [];
  for (const folder of language.folders) {
    for (const domain of domains) {
      const path = join(localeRoot, folder, "LC_MESSAGES", `${domain}.mo`);
      if (!existsSync(path)) continue;
      for (const s of readCatalogue(path).map(form)) {
        if (!seen.has(s)) {
          seen.add(s);
          out.push(s);
        }
      }
    }
  }
  return out;
}

// Strings taken evenly over the list until they make about size characters.
function thinned(strings, size) {
  const total = strings.reduce((n, s) => n + [...s].length + 1, 0);
  if (total <= size) return strings;
  const kept = Math.floor((strings.length * size) / total);
  return Array.from({ length: kept }, (_, j) => strings[Math.floor((j * strings.length) / kept)]);
}

// One line per line of a string; blank lines and carriage returns left out.
const asText = (strings) =>
  strings.flatMap((s) => s.split(/\r\n|\r|\n/).filter((line) => line.trim() !== "")).join("\n") + "\n";

mkdirSync(join(textFolder, "training"), { recursive: true });
mkdirSync(join(textFolder, "corpus"), { recursive: true });
for (const language of languages) {
  const training = languageStrings(language, trainingDomains);
  const learnt = new Set(training);
  const tested = languageStrings(language, testedDomains).filter((s) => !learnt.has(s));
  writeFileSync(join(textFolder, "training", `${language.code}.txt`), asText(thinned(training, trainingSize)));
  writeFileSync(join(textFolder, "corpus", `${language.code}.txt`), asText(thinned(tested, testedSize)));
}
// The English originals of the training domains that hold a character beyond ASCII: the
// symbols English text uses too.
const englishDir = join(localeRoot, "fr", "LC_MESSAGES");
const english = [];
for (const domain of trainingDomains) {
  const path = join(englishDir, `${domain}.mo`);
  if (existsSync(path)) english.push(...readCatalogue(path, true));
}
writeFileSync(join(textFolder, "english.txt"), asText([...new Set(english)].filter((s) => /[^\0-\x7F]/.test(s))));
