// The recent-file list as the documents' flows change it, and the folder a file dialog starts in.
import { dirName } from "./doc";
import type { Workspace } from "./workspace";

/** The folder dialogs start in: the last file's folder, the latest recent entry's, else Documents. */
export async function defaultFolder(ws: Workspace): Promise<string> {
  const withPath = ws.docs.filter((doc) => doc.path !== null);
  const candidate = withPath.length > 0 ? withPath[withPath.length - 1].path : ws.recent[0];
  if (candidate) return dirName(candidate);
  try {
    return await ws.hooks.documentDir();
  } catch {
    return ws.hooks.homeDir().catch(() => "");
  }
}

/** Puts a path at the head of the recent-file list. */
export async function addRecent(ws: Workspace, path: string): Promise<void> {
  try {
    ws.setRecent(await ws.backend.recent({ add: path }));
  } catch {
    // The list stays as it was; the next change brings it up to date.
  }
}
