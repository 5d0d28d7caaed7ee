// The native open and save dialogs.
import { invoke } from "./core";

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenOptions {
  title?: string;
  multiple?: boolean;
  directory?: boolean;
  defaultPath?: string;
  filters?: DialogFilter[];
}

export interface SaveOptions {
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
}

/** The chosen path (a list with `multiple`), or null when the user cancelled. */
export function open(options: OpenOptions = {}): Promise<string | string[] | null> {
  return invoke("shell:dialog.open", { ...options });
}

/** The chosen target path, or null when the user cancelled. */
export function save(options: SaveOptions = {}): Promise<string | null> {
  return invoke("shell:dialog.save", { ...options });
}
