// The one description of the window's menus: the native menu bar is built from it, and so are
// the editor's key bindings. Items only name a command id; what it does is decided elsewhere.
import {
  type Choice,
  checkerChoices,
  displayChoices,
  encodingChoices,
  indentKindChoices,
  indentWidthChoices,
  languageChoices,
  lineEndingChoices,
  reopenChoices,
  themeChoices,
} from "../commands/choices";

export interface MenuCommand {
  id: string;
  label: string;
  /** "CmdOrCtrl", "Shift", "Alt" and one key, joined by "+". */
  accel?: string;
  check?: true;
}

export type MenuEntry =
  | "-"
  | { predefined: "Cut" | "Copy" | "Paste" }
  | { dynamic: "recent" }
  | { submenu: string; items: MenuEntry[] }
  | MenuCommand;

/** A top-level menu; "&" in its label marks the mnemonic letter. */
export interface TopMenu {
  label: string;
  items: MenuEntry[];
}

export type MenuTemplate = TopMenu[];

export interface MenuOptions {
  /** The word processor is there: offers "Ouvrir dans KeluWriter". */
  writer: boolean;
  /** The checker is installed: offers the "KeluCorrect" submenu. */
  kelucorrect: boolean;
}

const SEP: "-" = "-";

function item(id: string, label: string, accel?: string): MenuCommand {
  return accel === undefined ? { id, label } : { id, label, accel };
}

function check(id: string, label: string, accel?: string): MenuCommand {
  return { ...item(id, label, accel), check: true };
}

/** Check items for choice rows; the marks come later, from the window's state. */
const checks = (rows: Choice[]): MenuCommand[] => rows.map((row) => check(row.id, row.label));

function fileMenu({ writer }: MenuOptions): TopMenu {
  return {
    label: "&Fichier",
    items: [
      item("new", "Nouveau", "CmdOrCtrl+N"),
      item("newWindow", "Nouvelle fenêtre", "CmdOrCtrl+Shift+N"),
      SEP,
      item("open", "Ouvrir…", "CmdOrCtrl+O"),
      { submenu: "Ouvrir un fichier récent", items: [{ dynamic: "recent" }] },
      SEP,
      item("save", "Enregistrer", "CmdOrCtrl+S"),
      item("saveAs", "Enregistrer sous…", "CmdOrCtrl+Shift+S"),
      item("saveAll", "Enregistrer tout", "CmdOrCtrl+Alt+S"),
      item("reload", "Recharger", "CmdOrCtrl+R"),
      SEP,
      ...(writer ? [item("openInWriter", "Ouvrir dans KeluWriter"), SEP] : []),
      item("print", "Imprimer…", "CmdOrCtrl+P"),
      SEP,
      item("closeTab", "Fermer l'onglet", "CmdOrCtrl+W"),
      item("closeWindow", "Fermer la fenêtre", "CmdOrCtrl+Shift+W"),
      item("quit", "Quitter", "CmdOrCtrl+Q"),
    ],
  };
}

function editMenu(): TopMenu {
  return {
    label: "&Édition",
    items: [
      item("undo", "Annuler", "CmdOrCtrl+Z"),
      item("redo", "Rétablir", "CmdOrCtrl+Y"),
      SEP,
      { predefined: "Cut" },
      { predefined: "Copy" },
      { predefined: "Paste" },
      item("selectAll", "Tout sélectionner", "CmdOrCtrl+A"),
      SEP,
      item("duplicateLine", "Dupliquer la ligne", "CmdOrCtrl+Shift+D"),
      item("deleteLine", "Supprimer la ligne", "CmdOrCtrl+Shift+K"),
      item("moveLineUp", "Monter la ligne", "Alt+Up"),
      item("moveLineDown", "Descendre la ligne", "Alt+Down"),
      item("toggleComment", "Commenter ou décommenter", "CmdOrCtrl+/"),
      SEP,
      {
        submenu: "Transformer",
        items: [
          item("upper", "MAJUSCULES"),
          item("lower", "minuscules"),
          SEP,
          item("sortAsc", "Trier les lignes (A → Z)"),
          item("sortDesc", "Trier les lignes (Z → A)"),
          SEP,
          item("trimTrailing", "Retirer les espaces en fin de ligne"),
          item("tabsToSpaces", "Tabulations → espaces"),
          item("spacesToTabs", "Espaces → tabulations"),
        ],
      },
    ],
  };
}

function searchMenu(): TopMenu {
  return {
    label: "&Rechercher",
    items: [
      item("find", "Rechercher…", "CmdOrCtrl+F"),
      item("replace", "Remplacer…", "CmdOrCtrl+H"),
      item("findNext", "Occurrence suivante", "F3"),
      item("findPrev", "Occurrence précédente", "Shift+F3"),
      item("selectAllMatches", "Sélectionner toutes les occurrences", "CmdOrCtrl+Shift+L"),
      SEP,
      item("gotoLine", "Aller à la ligne…", "CmdOrCtrl+G"),
    ],
  };
}

function viewMenu(): TopMenu {
  const [wrap, ...displays] = displayChoices(null);
  return {
    label: "&Affichage",
    items: [
      check(wrap.id, wrap.label, "Alt+Z"),
      ...checks(displays),
      SEP,
      { submenu: "Thème", items: checks(themeChoices(null)) },
      SEP,
      item("zoomIn", "Zoom avant", "CmdOrCtrl+="),
      item("zoomOut", "Zoom arrière", "CmdOrCtrl+-"),
      item("zoomReset", "Taille normale", "CmdOrCtrl+0"),
    ],
  };
}

function toolsMenu({ kelucorrect }: MenuOptions): TopMenu {
  const [spelling, international] = checkerChoices(null, null);
  const checker: MenuEntry[] = [
    {
      submenu: "KeluCorrect",
      items: [
        check(spelling.id, spelling.label, "F7"),
        check(international.id, international.label),
        SEP,
        item("kelucorrectApp", "Ouvrir KeluCorrect…"),
      ],
    },
    SEP,
  ];
  return {
    label: "&Outils",
    items: [
      { submenu: "Langage", items: checks(languageChoices(null)) },
      SEP,
      { submenu: "Encodage à l'enregistrement", items: checks(encodingChoices(null)) },
      { submenu: "Rouvrir avec l'encodage", items: reopenChoices().map((row) => item(row.id, row.label)) },
      { submenu: "Fins de ligne", items: checks(lineEndingChoices(null)) },
      {
        submenu: "Indentation",
        items: [
          ...checks(indentKindChoices(null)),
          SEP,
          ...indentWidthChoices(null).map((row) => check(row.id, `Largeur : ${row.label}`)),
        ],
      },
      SEP,
      ...(kelucorrect ? checker : []),
      item("stats", "Statistiques du document…"),
      item("preferences", "Préférences…", "CmdOrCtrl+,"),
    ],
  };
}

function helpMenu(): TopMenu {
  return {
    label: "Ai&de",
    items: [item("about", "À propos d'KeluText"), item("licenses", "Licences")],
  };
}

/** A fresh template for these options. */
export function buildMenuTemplate(options: MenuOptions): MenuTemplate {
  return [
    fileMenu(options),
    editMenu(),
    searchMenu(),
    viewMenu(),
    toolsMenu(options),
    helpMenu(),
  ];
}

/** The command items of a template, depth first, in menu order. */
export function flattenMenu(template: MenuTemplate): MenuCommand[] {
  const out: MenuCommand[] = [];
  const visit = (entries: readonly MenuEntry[]) => {
    for (const entry of entries) {
      if (entry === SEP || "predefined" in entry || "dynamic" in entry) continue;
      if ("submenu" in entry) visit(entry.items);
      else out.push(entry);
    }
  };
  for (const menu of template) visit(menu.items);
  return out;
}
