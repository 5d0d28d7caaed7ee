// The language choices of the page: the table, lookup and detection, and loading on first use.
export { LANGUAGES, type Language } from "./table";
export { loadLegacyMode } from "./legacy";
