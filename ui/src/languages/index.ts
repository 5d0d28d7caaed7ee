// The language choices of the page: the table, lookup and detection, and loading on first use.
export { LANGUAGES, type Language } from "./table";
export {
  BACKUP_SUFFIXES,
  baseName,
  defaultExtension,
  detectLanguage,
  languageByContent,
  languageByFileName,
  languageById,
} from "./detect";
export { loadLegacyMode } from "./legacy";
