// The settings a person switches from the menus and the preferences dialog, declared once: the
// themes, the display switches and the indentation widths, with the labels they are shown with.

export type Theme = "system" | "light" | "dark";

export const THEMES: readonly { readonly theme: Theme; readonly label: string }[] = [
  { theme: "system", label: "Suivre le système" },
  { theme: "light", label: "Clair" },
  { theme: "dark", label: "Sombre" },
];

export type DisplaySwitch = "wrap" | "lineNumbers" | "highlightLine" | "showWhitespace";

export const DISPLAY_SWITCHES: readonly { readonly key: DisplaySwitch; readonly label: string }[] = [
  { key: "wrap", label: "Retour à la ligne automatique" },
  { key: "lineNumbers", label: "Numéros de ligne" },
  { key: "highlightLine", label: "Mettre en évidence la ligne courante" },
  { key: "showWhitespace", label: "Afficher les espaces et tabulations" },
];

/** The widths the menus and the picker offer. */
export const INDENT_WIDTHS: readonly number[] = [2, 3, 4, 8];

/** Every width a document or the preferences may hold. */
export const INDENT_WIDTH_RANGE = { min: 1, max: 16 } as const;
