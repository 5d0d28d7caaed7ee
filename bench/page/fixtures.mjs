// The texts the page benchmarks open, generated to a size.
import { closeSync, openSync, writeFileSync, writeSync } from "node:fs";
import { join } from "node:path";

/** Repeats numbered lines from `make(i)` until the text holds `bytes` UTF-8 bytes; cut there. */
function linesUpTo(bytes, make) {
  const parts = [];
  let length = 0;
  for (let i = 0; length < bytes; i += 1) {
    const line = make(i);
    parts.push(line);
    length += Buffer.byteLength(line);
  }
  return Buffer.from(parts.join("")).subarray(0, bytes).toString("utf8").replace(/\uFFFD$/, "");
}

/** A JavaScript source file with French comments and strings. */
export function sourceText(bytes) {
  return linesUpTo(bytes, (i) =>
    [
      `// Étape ${i} : on vérifie que la fenêtre a reçu l'événement « prêt ».\n`,
      `function étape${i}(fenêtre, délai = ${i % 97}) {\n`,
      `  const message = "Préparation n° ${i} terminée à " + new Date().toISOString();\n`,
      `  if (fenêtre.prête && délai > 0) return fenêtre.afficher(message, { durée: délai });\n`,
      `  return null;\n}\n\n`,
    ][i % 5],
  );
}

/** Plain ASCII prose in lines of about 70 characters. */
export function asciiText(bytes) {
  return linesUpTo(bytes, (i) => `Line ${i} of plain ASCII text, long enough to look like prose here.\n`);
}

/** French prose of exactly `chars` UTF-16 code units, in lines. */
export function frenchText(chars) {
  const sentences = [
    "Le cœur de l'été à Québec : les fenêtres ouvertes, la rivière qui brille.",
    "Où étiez-vous pendant que la neige tombait sur les érables du verger ?",
    "« Déjà ? » demanda Hélène en reposant sa tasse de thé à la bergamote.",
  ];
  let text = "";
  for (let i = 0; text.length < chars; i += 1) text += `${sentences[i % 3]}\n`;
  return text.slice(0, chars);
}

/** One line of `bytes` ASCII characters, no line end. */
export function singleLine(bytes) {
  const piece = "one single long line of plain text, no line end; ";
  return piece.repeat(Math.ceil(bytes / piece.length)).slice(0, bytes);
}

/** Writes `count` files named `${stem}-${i}${ext}` in folder, each holding text; answers their paths. */
export function writeFiles(folder, stem, ext, count, text) {
  return Array.from({ length: count }, (_, i) => {
    const path = join(folder, `${stem}-${i}${ext}`);
    writeFileSync(path, text);
    return path;
  });
}

/** Writes a file of exactly `bytes` bytes of ASCII lines, in pieces (it may be larger than a string can be). */
export function writeLargeFile(path, bytes) {
  const piece = Buffer.from(asciiText(64 * 1024 * 1024));
  const fd = openSync(path, "w");
  try {
    for (let left = bytes; left > 0; left -= piece.length) writeSync(fd, piece, 0, Math.min(left, piece.length));
  } finally {
    closeSync(fd);
  }
}
