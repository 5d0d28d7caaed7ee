// Writes the text of the detector's corpus test: for each modelled language, the strings of
// the catalogue domains the models were not trained on (catalogues.mjs), as UTF-8 separated
// by NUL bytes, one file per language. Usage: node corpus.mjs <output folder>
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { languages, languageStrings } from "./catalogues.mjs";

const folder = process.argv[2];
if (!folder) {
  console.error("usage: node corpus.mjs <output folder>");
  process.exit(2);
}
// Enough for the largest sample in the encodings that write only part of a language's strings.
const most = 1_000_000;

mkdirSync(folder, { recursive: true });
for (const language of languages) {
  // A string of a tested domain that a training domain holds too is left out.
  const learnt = new Set(languageStrings(language, true));
  const kept = [];
  let size = 0;
  for (const s of languageStrings(language, false)) {
    if (size >= most) break;
    if (learnt.has(s)) continue;
    kept.push(s);
    size += Buffer.byteLength(s) + 1;
  }
  writeFileSync(join(folder, `${language.code}.txt`), kept.join("\0"));
}
writeFileSync(join(folder, "done"), "");
