// @vitest-environment node
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import type { OutputChunk, RolldownOutput } from "rolldown";
import { build } from "vite";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { LANGUAGES } from "./table";

const words = (list: string) => list.split(" ");

// The module that holds each language's colouring.
const MODULE_OF: Readonly<Record<string, string>> = {
  markdown: "@codemirror/lang-markdown/",
  json: "@codemirror/lang-json/",
  xml: "@codemirror/lang-xml/",
  html: "@codemirror/lang-html/",
  css: "@codemirror/lang-css/",
  javascript: "@codemirror/lang-javascript/",
  typescript: "@codemirror/lang-javascript/",
  python: "@codemirror/lang-python/",
  rust: "@codemirror/lang-rust/",
  cpp: "@codemirror/lang-cpp/",
  java: "@codemirror/lang-java/",
  php: "@codemirror/lang-php/",
  sql: "@codemirror/lang-sql/",
  yaml: "@codemirror/lang-yaml/",
  go: "@codemirror/lang-go/",
  shell: "/legacy-modes/mode/shell.js",
  ini: "/legacy-modes/mode/properties.js",
  toml: "/legacy-modes/mode/toml.js",
  diff: "/legacy-modes/mode/diff.js",
  dockerfile: "/legacy-modes/mode/dockerfile.js",
  makefile: "/src/languages/makefile.ts",
  cmake: "/legacy-modes/mode/cmake.js",
  lua: "/legacy-modes/mode/lua.js",
  perl: "/legacy-modes/mode/perl.js",
  ruby: "/legacy-modes/mode/ruby.js",
  powershell: "/legacy-modes/mode/powershell.js",
  nginx: "/legacy-modes/mode/nginx.js",
  protobuf: "/legacy-modes/mode/protobuf.js",
  log: "/src/languages/logmode.ts",
};
const SHARED: Readonly<Record<string, string>> = { lr: "@lezer/lr/", completion: "@codemirror/autocomplete/" };

const LEGACY_AND_OWN_MODES = words(
  "shell ini toml diff dockerfile makefile cmake lua perl ruby powershell nginx protobuf log",
);

// The modules each language loads together, its own first.
const LOADED_TOGETHER: readonly (readonly [string, readonly string[]])[] = [
  ["markdown", ["markdown", "completion", "html", "lr", "css", "javascript"]],
  ["html", ["html", "lr", "css", "javascript", "completion"]],
  ["php", ["php", "lr", "html", "css", "javascript", "completion"]],
  ...words("javascript typescript python sql go").map((id) => [id, [id, "lr", "completion"]] as const),
  ...words("json xml css rust cpp java yaml").map((id) => [id, [id, "lr"]] as const),
  ...LEGACY_AND_OWN_MODES.map((id) => [id, [id]] as const),
];
// Module ids of language code: the packages, their grammars, the legacy modes and our own modes.
const LANGUAGE_CODE =
  /@codemirror\/lang-|@codemirror\/legacy-modes\/|@lezer\/(?!common\/|highlight\/)|\/src\/languages\/(?:makefile|logmode)\.ts$/;

const UI = resolve(import.meta.dirname, "../..");


interface PageBuild {
  chunks: OutputChunk[];
  warnings: string[];
}

async function buildPage(root: string, outDir: string): Promise<PageBuild> {
  const warnings: string[] = [];
  const output = (await build({
    configFile: join(UI, "vite.config.ts"),
    root,
    logLevel: "warn",
    customLogger: {
      info: () => {},
      warn: (message) => void warnings.push(message),
      warnOnce: (message) => void warnings.push(message),
      error: (message) => void warnings.push(message),
      clearScreen: () => {},
      hasErrorLogged: () => false,
      hasWarned: false,
    },
    build: { outDir, emptyOutDir: true },
  })) as RolldownOutput;
  return { chunks: output.output.filter((item): item is OutputChunk => item.type === "chunk"), warnings };
}

const languageCodeIn = (chunk: OutputChunk) => chunk.moduleIds.filter((id) => LANGUAGE_CODE.test(id));

let folder = "";
let chunks: OutputChunk[] = [];
let warnings: string[] = [];

beforeAll(async () => {
  folder = await mkdtemp(join(tmpdir(), "kelu-chunks-"));
  ({ chunks, warnings } = await buildPage(UI, join(folder, "dist")));
}, 120_000);

afterAll(async () => {
  if (folder) await rm(folder, { recursive: true, force: true });
});

const chunkOf = (module: string) => chunks.filter((chunk) => chunk.moduleIds.some((id) => id.includes(module)));

describe("language chunks", () => {
  it("leaves the program's main script without language code", () => {
    const main = chunks.filter((chunk) => chunk.isEntry);
    expect(main).toHaveLength(1);
    expect(languageCodeIn(main[0])).toEqual([]);
    expect(warnings).toEqual([]);
  });

  it("names the module of every language that has colouring", () => {
    expect(Object.keys(MODULE_OF)).toEqual(LANGUAGES.filter((lang) => lang.load).map((lang) => lang.id));
  });

  it("keeps every language out of the main script", () => {
    const main = chunks.filter((chunk) => chunk.isEntry);
    expect(main).toHaveLength(1);
    expect(languageCodeIn(main[0])).toEqual([]);
    expect(warnings).toEqual([]);
  });

  it.each(Object.entries(MODULE_OF))("puts %s in a chunk of its own, loaded on demand", async (_, module) => {
    const found = chunkOf(module);
    expect(found).toHaveLength(1);
    const [chunk] = found;
    expect(chunk.isEntry).toBe(false);
    const main = chunks.find((c) => c.isEntry);
    expect(main?.dynamicImports).toContain(chunk.fileName);
    expect(main?.imports).not.toContain(chunk.fileName);
    const others = Object.values(MODULE_OF).filter((m) => m !== module);
    expect(chunk.moduleIds.filter((id) => others.some((m) => id.includes(m)))).toEqual([]);
    await expect(readFile(join(folder, "dist", chunk.fileName))).resolves.toBeDefined();
  });

  // What the main script preloads before it imports a language: the language's chunk and every
  // chunk that it imports, directly or not (the bundler's own helper chunk left aside).
  it.each(LOADED_TOGETHER)("loads %s with the modules %j", (id, expected) => {
    const nameOf = (chunk: OutputChunk): string | undefined =>
      Object.entries({ ...MODULE_OF, ...SHARED }).find(([, m]) => chunk.moduleIds.some((mid) => mid.includes(m)))?.[0];
    const byFile = new Map(chunks.map((chunk) => [chunk.fileName, chunk]));
    const loaded = new Set<OutputChunk>();
    const visit = (chunk: OutputChunk) => {
      if (chunk.isEntry || loaded.has(chunk)) return;
      loaded.add(chunk);
      for (const file of chunk.imports) visit(byFile.get(file)!);
    };
    visit(chunkOf(MODULE_OF[id])[0]);
    const names = [...loaded].filter((chunk) => !chunk.moduleIds.every((mid) => mid.includes("rolldown/runtime")));
    const canonical = (list: readonly (string | undefined)[]) =>
      list.map((name) => (name === "typescript" ? "javascript" : name)).sort();
    expect(canonical(names.map(nameOf))).toEqual(canonical(expected));
  });

  it("shares the parser runtime and the completion functions between language modules", () => {
    for (const shared of ["@lezer/lr/", "@codemirror/autocomplete/"]) {
      const [chunk] = chunkOf(shared);
      expect(chunk.isEntry, shared).toBe(false);
      expect(chunks.filter((c) => c.imports.includes(chunk.fileName)).length, shared).toBeGreaterThan(1);
    }
  });
});
