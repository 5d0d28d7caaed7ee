// Size of the page build: the main script and the whole build, raw and brotli-compressed as the
// executable embeds them (quality 11, 22-bit window), with the ratio of the main script to its
// budget and the language code found in it (there should be none: languages load on first use).
//
//   node bench/ui/size.mjs [page folder]     (default: ui/, which needs ui/index.html)
import { mkdtemp, readdir, readFile, rm, stat } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, relative, resolve } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";
import { build } from "vite";

const ROOT = resolve(import.meta.dirname, "../..");
const MAIN_BUDGET_BROTLI = 250 * 1000;
const LANGUAGE_CODE = /@codemirror\/lang-|@codemirror\/legacy-modes\/|@lezer\/(?!common\/|highlight\/)|\/src\/languages\/(?:makefile|logmode)\.ts$/;

const page = resolve(process.argv[2] ?? join(ROOT, "ui"));
try {
  await stat(join(page, "index.html"));
} catch {
  console.error(`${relative(ROOT, page) || "."}/index.html is missing: nothing to measure`);
  process.exit(2);
}

const brotli = (bytes) =>
  brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 22 },
  }).length;
const kb = (n) => `${(n / 1000).toFixed(1)} kB`;

async function* files(folder) {
  for (const entry of await readdir(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) yield* files(path);
    else yield path;
  }
}

const outDir = await mkdtemp(join(tmpdir(), "kelu-size-"));
try {
  const output = await build({
    configFile: join(ROOT, "ui/vite.config.ts"),
    root: page,
    logLevel: "warn",
    build: { outDir, emptyOutDir: true },
  });
  const chunks = (Array.isArray(output) ? output[0] : output).output.filter((item) => item.type === "chunk");
  const main = chunks.find((chunk) => chunk.isEntry);

  let raw = 0;
  let compressed = 0;
  let count = 0;
  for await (const path of files(outDir)) {
    const bytes = await readFile(path);
    raw += bytes.length;
    compressed += brotli(bytes);
    count++;
  }
  const mainBytes = await readFile(join(outDir, main.fileName));
  const mainBrotli = brotli(mainBytes);
  const inMain = main.moduleIds.filter((id) => LANGUAGE_CODE.test(id));

  console.log(`main script   ${main.fileName}: ${kb(mainBytes.length)} raw, ${kb(mainBrotli)} brotli`);
  console.log(`whole build   ${count} files: ${kb(raw)} raw, ${kb(compressed)} brotli`);
  console.log(`main / budget ${(mainBrotli / MAIN_BUDGET_BROTLI).toFixed(3)} (budget ${kb(MAIN_BUDGET_BROTLI)} brotli)`);
  console.log(`language modules in the main script: ${inMain.length}`);
  for (const id of inMain) console.log(`  ${id}`);
} finally {
  await rm(outDir, { recursive: true, force: true });
}
