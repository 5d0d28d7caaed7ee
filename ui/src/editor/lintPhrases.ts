// The French names of the lint library's own texts, merged into every editor's phrase table.
export const LINT_PHRASES: Readonly<Record<string, string>> = {
  Diagnostics: "Remarques",
  "No diagnostics": "Aucune remarque",
};
