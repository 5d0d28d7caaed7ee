// The program's own commands as the page calls them: one wrapper per command, each fixing the
// command's name and its argument object, over the bridge of ./shell/core. The shell's own
// operations (dialogs, windows, menus, paths) go through ./shell instead. Every wrapper returns
// the command's promise as is.
import type { Eol } from "./encodings";
import { invoke } from "./shell/core";

/** A file's state on disk; mtime in milliseconds since 1970, 0 when unknown. */
export interface FileStat {
  exists: boolean;
  mtime: number;
  size: number;
}

/** What reading a text file answers; the text has LF line ends only. */
export interface ReadResult {
  text: string;
  encoding: string;
  bom: boolean;
  eol: Eol;
  mixed_eol: boolean;
  lossy: boolean;
  stat: FileStat;
  readonly: boolean;
}

/** A rejection normalised for the page: a short code and the French message for the user. */
export interface AppError {
  code: string;
  message: string;
  size?: number;
  ch?: string;
  line?: number;
}

export interface AppInfo {
  version: string;
  writer: boolean;
  platform: string;
}

export interface CheckerStatus {
  installed: boolean;
  enabled: boolean;
  version: string | null;
  hasApp: boolean;
}

export interface CheckerRemark {
  from: number;
  to: number;
  category: string;
  severity: string;
  message: string;
  suggestions: string[];
  rule: string;
}

/** A change of the recent-file list; a call without one only asks for the list. */
export interface RecentChange {
  add?: string | null;
  remove?: string | null;
  clear?: boolean | null;
}

export const backend = {
  readText: (path: string, encoding: string | null = null, force = false) =>
    invoke<ReadResult>("read_text", { path, encoding, force }),
  writeText: (path: string, text: string, encoding: string, bom: boolean, eol: Eol) =>
    invoke<FileStat>("write_text", { path, text, encoding, bom, eol }),
  statFiles: (paths: readonly string[]) => invoke<FileStat[]>("stat_files", { paths }),
  prefsLoad: () => invoke<unknown>("prefs_load", {}),
  prefsSave: (prefs: unknown) => invoke<null>("prefs_save", { prefs }),
  recent: (change: RecentChange = {}) =>
    invoke<string[]>("recent_files", {
      add: change.add ?? null,
      remove: change.remove ?? null,
      clear: change.clear ?? null,
    }),
  takeLaunches: () => invoke<string[]>("take_launches", {}),
  newWindow: (files: readonly string[] = []) => invoke<null>("new_window", { files }),
  openInWriter: (path: string) => invoke<null>("open_in_writer", { path }),
  appInfo: () => invoke<AppInfo>("app_info", {}),
  systemTheme: () => invoke<string | null>("system_theme", {}),
  printPage: () => invoke<null>("print_page", {}),
  kelucorrectStatus: () => invoke<CheckerStatus>("kelucorrect_status", {}),
  kelucorrectCheck: (text: string, international: boolean) =>
    invoke<CheckerRemark[]>("kelucorrect_check", { text, international }),
  kelucorrectOpen: () => invoke<null>("kelucorrect_open", {}),
};

/** Any rejection as {code, message}: an object that has both keys is kept as the same object. */
export function toAppError(value: unknown): AppError {
  if (typeof value === "object" && value !== null && "code" in value && "message" in value) {
    return value as AppError;
  }
  return { code: "io", message: String(value) };
}
