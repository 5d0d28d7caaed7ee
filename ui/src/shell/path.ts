// Well-known folders and path joining.
import { invoke } from "./core";

export function documentDir(): Promise<string> {
  return invoke("shell:path.resolve_directory", { directory: "document" });
}

export function homeDir(): Promise<string> {
  return invoke("shell:path.resolve_directory", { directory: "home" });
}

export function join(...paths: string[]): Promise<string> {
  return invoke("shell:path.join", { paths });
}
