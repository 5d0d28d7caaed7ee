import { describe, expect, it } from "vitest";
import { ENCODINGS } from "../encodings";
import { LANGUAGES } from "../languages";
import { type MenuEntry, type MenuOptions, buildMenuTemplate, flattenMenu } from "./template";

// One line per entry: "-", "<Cut>", "{recent}", "> Submenu", or "label [id] accel ✓".
function outline(entries: readonly MenuEntry[], depth = 0): string[] {
  const pad = "  ".repeat(depth);
  return entries.flatMap((entry): string[] => {
    if (entry === "-") return [pad + "-"];
    if ("predefined" in entry) return [`${pad}<${entry.predefined}>`];
    if ("dynamic" in entry) return [`${pad}{${entry.dynamic}}`];
    if ("submenu" in entry) return [`${pad}> ${entry.submenu}`, ...outline(entry.items, depth + 1)];
    const accel = entry.accel ? ` ${entry.accel}` : "";
    return [`${pad}${entry.label} [${entry.id}]${accel}${entry.check ? " ✓" : ""}`];
  });
}

const menu = (options: MenuOptions, label: string) =>
  outline(buildMenuTemplate(options).find((m) => m.label === label)!.items);

const ALL = { writer: true, kelucorrect: true };

const FILE_WITH_WRITER = `
Nouveau [new] CmdOrCtrl+N
Nouvelle fenêtre [newWindow] CmdOrCtrl+Shift+N
-
Ouvrir… [open] CmdOrCtrl+O
> Ouvrir un fichier récent
  {recent}
-
Enregistrer [save] CmdOrCtrl+S
Enregistrer sous… [saveAs] CmdOrCtrl+Shift+S
Enregistrer tout [saveAll] CmdOrCtrl+Alt+S
Recharger [reload] CmdOrCtrl+R
-
Ouvrir dans KeluWriter [openInWriter]
-
Imprimer… [print] CmdOrCtrl+P
-
Fermer l'onglet [closeTab] CmdOrCtrl+W
Fermer la fenêtre [closeWindow] CmdOrCtrl+Shift+W
Quitter [quit] CmdOrCtrl+Q`;

const EDIT = `
Annuler [undo] CmdOrCtrl+Z
Rétablir [redo] CmdOrCtrl+Y
-
<Cut>
<Copy>
<Paste>
Tout sélectionner [selectAll] CmdOrCtrl+A
-
Dupliquer la ligne [duplicateLine] CmdOrCtrl+Shift+D
Supprimer la ligne [deleteLine] CmdOrCtrl+Shift+K
Monter la ligne [moveLineUp] Alt+Up
Descendre la ligne [moveLineDown] Alt+Down
Commenter ou décommenter [toggleComment] CmdOrCtrl+/
-
> Transformer
  MAJUSCULES [upper]
  minuscules [lower]
  -
  Trier les lignes (A → Z) [sortAsc]
  Trier les lignes (Z → A) [sortDesc]
  -
  Retirer les espaces en fin de ligne [trimTrailing]
  Tabulations → espaces [tabsToSpaces]
  Espaces → tabulations [spacesToTabs]`;

const SEARCH = `
Rechercher… [find] CmdOrCtrl+F
Remplacer… [replace] CmdOrCtrl+H
Occurrence suivante [findNext] F3
Occurrence précédente [findPrev] Shift+F3
Sélectionner toutes les occurrences [selectAllMatches] CmdOrCtrl+Shift+L
-
Aller à la ligne… [gotoLine] CmdOrCtrl+G`;

const VIEW = `
Retour à la ligne automatique [wrap] Alt+Z ✓
Numéros de ligne [lineNumbers] ✓
Mettre en évidence la ligne courante [highlightLine] ✓
Afficher les espaces et tabulations [showWhitespace] ✓
-
> Thème
  Suivre le système [theme.system] ✓
  Clair [theme.light] ✓
  Sombre [theme.dark] ✓
-
Zoom avant [zoomIn] CmdOrCtrl+=
Zoom arrière [zoomOut] CmdOrCtrl+-
Taille normale [zoomReset] CmdOrCtrl+0`;

// The tools menu after its generated language and encoding lists.
const TOOLS_TAIL_WITH_CHECKER = `
> Fins de ligne
  LF (Linux, macOS) [eol.lf] ✓
  CRLF (Windows) [eol.crlf] ✓
  CR (ancien Mac OS) [eol.cr] ✓
> Indentation
  Espaces [indent.spaces] ✓
  Tabulations [indent.tabs] ✓
  -
  Largeur : 2 [indent.w.2] ✓
  Largeur : 3 [indent.w.3] ✓
  Largeur : 4 [indent.w.4] ✓
  Largeur : 8 [indent.w.8] ✓
-
> KeluCorrect
  Corriger le français [spelling] F7 ✓
  Français international (sinon québécois) [spellInternational] ✓
  -
  Ouvrir KeluCorrect… [kelucorrectApp]
-
Statistiques du document… [stats]
Préférences… [preferences] CmdOrCtrl+,`;

const HELP = `
À propos d'KeluText [about]
Licences [licenses]`;

const lines = (text: string) => text.trim().split("\n");

// The lines of `text` without `count` lines from the one that starts `from`.
function without(text: string, from: string, count: number): string[] {
  const out = lines(text);
  out.splice(out.indexOf(from), count);
  return out;
}

const COMBINATIONS: MenuOptions[] = [
  { writer: true, kelucorrect: true },
  { writer: true, kelucorrect: false },
  { writer: false, kelucorrect: true },
  { writer: false, kelucorrect: false },
];

describe("buildMenuTemplate", () => {
  it.each(COMBINATIONS)("builds every menu for %o", (options) => {
    expect(buildMenuTemplate(options).map((m) => m.label)).toEqual([
      "&Fichier",
      "&Édition",
      "&Rechercher",
      "&Affichage",
      "&Outils",
      "Ai&de",
    ]);
    const file = options.writer
      ? lines(FILE_WITH_WRITER)
      : without(FILE_WITH_WRITER, "Ouvrir dans KeluWriter [openInWriter]", 2);
    expect(menu(options, "&Fichier")).toEqual(file);
    expect(menu(options, "&Édition")).toEqual(lines(EDIT));
    expect(menu(options, "&Rechercher")).toEqual(lines(SEARCH));
    expect(menu(options, "&Affichage")).toEqual(lines(VIEW));
    expect(menu(options, "Ai&de")).toEqual(lines(HELP));

    const tools = menu(options, "&Outils");
    const tail = tools.slice(tools.indexOf("> Fins de ligne"));
    expect(tail).toEqual(
      options.kelucorrect
        ? lines(TOOLS_TAIL_WITH_CHECKER)
        : without(TOOLS_TAIL_WITH_CHECKER, "> KeluCorrect", 6),
    );
  });

  it("never puts two separators together or a separator at an edge", () => {
    for (const options of COMBINATIONS) {
      for (const { items } of buildMenuTemplate(options)) {
        const text = outline(items).join("\n");
        expect(text).not.toMatch(/^-|\n-\n-|-$/);
      }
    }
  });

  it("generates the language, encoding and reopen submenus from their tables", () => {
    const tools = buildMenuTemplate(ALL)[4].items;
    const sub = (title: string) =>
      (tools.find((e) => typeof e === "object" && "submenu" in e && e.submenu === title) as {
        items: MenuEntry[];
      }).items;
    expect(tools[0]).toMatchObject({ submenu: "Langage" });
    expect(tools[1]).toBe("-");
    expect(sub("Langage")).toEqual(
      LANGUAGES.map((l) => ({ id: `lang.${l.id}`, label: l.name, check: true })),
    );
    expect(sub("Langage")).toHaveLength(30);
    expect(sub("Encodage à l'enregistrement")).toEqual(
      ENCODINGS.map((e, i) => ({ id: `enc.${i}`, label: e.label, check: true })),
    );
    const reopen = sub("Rouvrir avec l'encodage") as { id: string; label: string }[];
    expect(reopen).toHaveLength(23);
    expect(reopen.map((e) => e.id)).not.toContain("reopen.1");
    expect(reopen.slice(0, 3)).toEqual([
      { id: "reopen.0", label: "UTF-8" },
      { id: "reopen.2", label: "UTF-16 LE" },
      { id: "reopen.3", label: "UTF-16 BE" },
    ]);
    expect(reopen.at(-1)).toEqual({ id: "reopen.23", label: "Coréen (EUC-KR)" });
  });

  it("keeps mnemonics to the top-level labels", () => {
    const labels = flattenMenu(buildMenuTemplate(ALL)).map((i) => i.label);
    expect(labels.filter((l) => l.includes("&"))).toEqual([]);
  });

  it("makes new objects on every call", () => {
    const a = buildMenuTemplate(ALL);
    (a[0].items[0] as { label: string }).label = "changé";
    a[4].items.length = 0;
    const b = buildMenuTemplate(ALL);
    expect(b[0].items[0]).toMatchObject({ label: "Nouveau" });
    expect(b[4].items.length).toBeGreaterThan(0);
  });
});

describe("flattenMenu", () => {
  it("lists the command items depth first, skipping separators, native and dynamic entries", () => {
    const items = flattenMenu(buildMenuTemplate({ writer: false, kelucorrect: false }));
    const ids = items.map((i) => i.id);
    expect(ids.slice(0, 4)).toEqual(["new", "newWindow", "open", "save"]);
    expect(ids.slice(ids.indexOf("toggleComment"), ids.indexOf("toggleComment") + 3)).toEqual([
      "toggleComment",
      "upper",
      "lower",
    ]);
    expect(ids.slice(-4)).toEqual(["stats", "preferences", "about", "licenses"]);
    expect(ids).not.toContain("openInWriter");
    expect(ids).not.toContain("spelling");
    expect(items).toHaveLength(
      outline(buildMenuTemplate({ writer: false, kelucorrect: false }).flatMap((m) => m.items))
        .filter((l) => l.includes("[")).length,
    );
  });
});
