import { describe, expect, it } from "vitest";
import { baseName, defaultExtension, detectLanguage, languageById } from "./detect";
import { LANGUAGES } from "./table";

// [path, first line, expected id]
const DETECTION: readonly (readonly [string | undefined, string, string])[] = [
  // exact names, case-insensitive names, case-sensitive prefixes
  ["/src/Makefile", "", "makefile"],
  ["/src/makefile", "", "makefile"],
  ["/src/MAKEFILE", "", "makefile"],
  ["/src/Makefile.am", "", "makefile"],
  ["/src/makefile.am", "", "plain"],
  ["/src/makefile.am", "-*- mode: makefile -*-", "makefile"],
  ["/src/CMakeLists.txt", "", "cmake"],
  ["/src/cmakelists.txt", "", "cmake"],
  ["/src/Dockerfile.dev", "", "dockerfile"],
  ["/app/.env.local", "", "shell"],
  ["/app/.env", "", "shell"],
  ["/app/x.env", "", "shell"],
  ["/app/.gitignore", "", "plain"],
  ["/app/.gitignore", "#!/bin/sh", "shell"],
  ["/app/README.MD", "", "markdown"],
  ["/app/trailing.", "", "plain"],
  // Upper-case letters whose lower case is longer must not shift the extension.
  ["/doc/GİRİŞ.md", "", "markdown"],
  ["/src/İ.py", "", "python"],
  // TypeScript files that are XML
  ["/app/app.ts", "", "typescript"],
  ["/app/APP.TS", "", "typescript"],
  ["/app/app.ts", "<?xml version='1.0'?>", "xml"],
  ["/app/app.ts", "  <!doctype TS>", "xml"],
  ["/app/app.ts.bak", "<?xml version='1.0'?>", "typescript"],
  ["/app/app.tsx", "<?xml version='1.0'?>", "typescript"],
  // configuration files under a folder named nginx
  ["/etc/nginx/conf.d/site.conf", "", "nginx"],
  ["C:\\srv\\nginx\\site.CONF", "", "nginx"],
  ["/etc/Nginx/site.conf", "", "ini"],
  ["/etc/nginx/nginx.conf", "", "nginx"],
  ["/etc/nginx/conf.d/site.conf.bak", "", "ini"],
  ["/etc/nginx/conf.d/site.ini", "", "ini"],
  // backup and template copies
  ["/n/notes.txt~", "", "plain"],
  ["/n/run.sh.bak~", "", "shell"],
  ["/n/notes.txt.in.in.in", "", "plain"],
  ["/n/notes.txt.in.in.in.in", "#!/bin/sh", "shell"],
  ["/n/~", "#!/bin/sh", "shell"],
  ["/n/.bak", "#!/bin/sh", "shell"],
  ["/n/config.h.in", "", "cpp"],
  // interpreter lines
  ["/bin/script", "#!/usr/bin/env -S python3 -u", "python"],
  ["/bin/script", "#!/usr/bin/python3.12", "python"],
  ["/bin/script", "\uFEFF  #! /bin/bash", "shell"],
  ["/bin/script", "#!/bin/busybox sh", "shell"],
  ["/bin/script", "#!/usr/bin/make -f", "makefile"],
  ["/bin/script", "#!/usr/bin/env ts-node", "plain"],
  ["/bin/script", "#!/usr/bin/env", "plain"],
  ["/bin/script", "#!/usr/bin/env node", "javascript"],
  ["/bin/script", "#!/usr/bin/perl5.36 -w", "perl"],
  ["/bin/script", "#!/usr/bin/env <?xml", "plain"],
  // signatures
  ["/d/page", "<?xml-stylesheet href='a'?>", "xml"],
  ["/d/page", "<!DOCTYPE html>", "html"],
  ["/d/page", "<html lang=fr>", "html"],
  ["/d/page", "<html", "plain"],
  ["/d/page", "<?PHP echo 1;", "php"],
  ["/d/page", "diff --git a/x b/x", "diff"],
  ["/d/page", "--- a/x", "diff"],
  ["/d/page", "Index: x", "diff"],
  ["/d/page", "DIFF --git a/x b/x", "plain"],
  ["/d/page", "# -*- mode: makefile -*-", "plain"],
  // a name that gives an id ends detection
  ["/d/script.txt", "#!/bin/sh", "plain"],
  // new documents
  [undefined, "", "plain"],
  [undefined, "#!/bin/sh", "shell"],
  ["", "<?xml", "xml"],
];

describe("detectLanguage", () => {
  it.each(DETECTION)("%s with first line %j gives %s", (path, firstLine, id) => {
    expect(detectLanguage(path, firstLine)).toBe(id);
  });

  it("defaults the first line to empty", () => {
    expect(detectLanguage(undefined)).toBe("plain");
  });
});

describe("the table", () => {
  it("never gives one extension or file name to two entries", () => {
    const seen = new Map<string, string>();
    for (const lang of LANGUAGES) {
      const keys = [...(lang.ext ?? []).map((e) => `ext ${e}`), ...(lang.names ?? []).map((n) => n.toLowerCase())];
      for (const key of keys) {
        expect(seen.get(key) ?? lang.id, `${key} in ${lang.id}`).toBe(lang.id);
        seen.set(key, lang.id);
      }
    }
    expect(seen.has("ext ts")).toBe(false);
  });
});

describe("lookups", () => {
  it.each([
    ["typescript", "ts"],
    ["markdown", "md"],
    ["cpp", "c"],
    ["shell", "sh"],
    ["makefile", "mk"],
    ["powershell", "ps1"],
    ["log", "log"],
    ["nginx", "txt"],
    ["plain", "txt"],
    ["klingon", "txt"],
  ])("defaultExtension(%s) is %s", (id, ext) => {
    expect(defaultExtension(id)).toBe(ext);
  });

  it("falls back to plain text for an unknown id", () => {
    expect(languageById("klingon").name).toBe("Texte brut");
    expect(languageById("log").name).toBe("Journal (log)");
  });

  it.each([
    ["/a/b/c.txt", "c.txt"],
    ["C:\\a\\b.md", "b.md"],
    ["/a/b/", ""],
    ["c", "c"],
  ])("baseName(%s) is %j", (path, name) => {
    expect(baseName(path)).toBe(name);
  });
});
