// The natural text the detector learns from and is tested on: the translated strings of the
// gettext catalogues that Debian packages install under /usr/share/locale. The catalogues are
// split by text domain, so that the strings a model was trained on are never the strings it is
// tested with: training takes the domains below (GTK 3, GLib, GdkPixbuf, WebKitGTK, the MIME
// type names and the ISO country and currency names, whose packages scripts/setup installs),
// the corpus test every other domain
// but the lists of names of languages, scripts and regions, which are mostly foreign words.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

export const localeRoot = "/usr/share/locale";

export const trainingDomains = new Set([
  "gtk30", "gtk30-properties", "glib20", "gdk-pixbuf", "WebKitGTK-4.1", "shared-mime-info",
  "iso_3166", "iso_3166-1", "iso_4217",
]);
// Other versions of the training domains, whose strings are mostly the same.
const trainingVersions = new Set(["gtk20", "gtk20-properties", "gtk40"]);
const foreignNameDomains = new Set([
  "iso_639", "iso_639-2", "iso_639-3", "iso_639_3", "iso_639-5", "iso_639_5", "iso_15924",
  "iso_3166-2", "iso_3166_2", "iso_3166-3",
]);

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

// The languages the detector models: the locale folders whose text makes each model. Each
// single-byte language is scored in every legacy encoding that can write its letters; each
// East Asian language with the multi-byte encodings.
export const languages = [
  // Latin script
  ...["fr", "de", "es", "it", "pt", "nl", "sv", "da", "nb", "fi", "is", "ca", "eu", "gl", "sq",
      "af", "et", "ga", "cy", "gd", "cs", "sk", "pl", "hu", "sl", "hr", "ro", "bs", "lt", "lv",
      "tr", "eo"].map((code) => ({ code, folders: [code], kind: "single" })),
  { code: "vi", folders: ["vi"], kind: "single", legacyForm: vietnameseLegacyForm },
  { code: "sr_latin", folders: ["sr@latin"], kind: "single" },
  // Other alphabets
  ...["ru", "uk", "be", "bg", "sr", "mk", "el", "he", "ar", "fa", "th"].map((code) => ({
    code, folders: [code], kind: "single",
  })),
  // East Asian
  { code: "ja", folders: ["ja"], kind: "multi" },
  { code: "ko", folders: ["ko"], kind: "multi" },
  { code: "zh_CN", folders: ["zh_CN"], kind: "multi" },
  { code: "zh_TW", folders: ["zh_TW", "zh_HK"], kind: "multi" },
];

// The translated strings of one .mo file (plural forms apart), without the header entry and
// without entries left identical to their English original; or, asked for, the originals.
export function readCatalogue(path, originalsWanted = false) {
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

// The English originals of the training domains, as one language's catalogues hold them.
export function englishStrings() {
  const dir = join(localeRoot, "fr", "LC_MESSAGES");
  const out = [];
  for (const file of readdirSync(dir).sort()) {
    if (file.endsWith(".mo") && trainingDomains.has(file.slice(0, -3))) {
      out.push(...readCatalogue(join(dir, file), true));
    }
  }
  return out;
}

// The distinct strings of a language's folders, domain by domain in name order, from the
// training domains or from all the others, in the form its legacy encodings write.
export function languageStrings(language, training) {
  const form = language.legacyForm ?? ((s) => s);
  const seen = new Set();
  const out = [];
  for (const folder of language.folders) {
    const dir = join(localeRoot, folder, "LC_MESSAGES");
    if (!existsSync(dir)) continue;
    for (const file of readdirSync(dir).sort()) {
      const domain = file.slice(0, -3);
      if (!file.endsWith(".mo") || foreignNameDomains.has(domain) || trainingVersions.has(domain)) {
        continue;
      }
      if (trainingDomains.has(domain) !== training) continue;
      for (const s of readCatalogue(join(dir, file)).map(form)) {
        if (!seen.has(s)) {
          seen.add(s);
          out.push(s);
        }
      }
    }
  }
  return out;
}
