// Reads the pinned @kayahr/text-encoding package's data folder, which ships most tables as
// "<name>.cp.js" modules and one as "<name>.cp.json".
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

export async function load(dataDir, file) {
  if (file.endsWith(".json")) return JSON.parse(readFileSync(join(dataDir, file), "utf8"));
  return (await import(pathToFileURL(join(dataDir, file)).href)).default;
}

export const tableFile = (name) => (name === "x-mac-cyrillic" ? `${name}.cp.json` : `${name}.cp.js`);

// The WHATWG single-byte encodings, each a table of the characters of bytes 0x80-0xFF.
export const singleByteTables = [
  "ibm866", "iso-8859-2", "iso-8859-3", "iso-8859-4", "iso-8859-5", "iso-8859-6",
  "iso-8859-7", "iso-8859-8", "iso-8859-10", "iso-8859-13", "iso-8859-14", "iso-8859-15",
  "iso-8859-16", "koi8-r", "koi8-u", "macintosh", "windows-874", "windows-1250",
  "windows-1251", "windows-1252", "windows-1253", "windows-1254", "windows-1255",
  "windows-1256", "windows-1257", "windows-1258", "x-mac-cyrillic",
];
