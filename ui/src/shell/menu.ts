// Native menus of this window: a menu bar of submenus, items, check items and predefined items.
// A chosen item runs its action here; the native side tells the page which one.
import { invoke, listen } from "./core";

export interface ItemOptions {
  text: string;
  /** "CmdOrCtrl", "Shift", "Alt" and one key, joined by "+". */
  accelerator?: string;
  enabled?: boolean;
  action?: () => void;
}

export interface CheckItemOptions extends ItemOptions {
  checked?: boolean;
}

/**
 * Separator; cut, copy and paste act on the page's focused field; hiding the application and the
 * other applications exists only in a macOS application menu.
 */
export type PredefinedKind = "separator" | "cut" | "copy" | "paste" | "hide" | "hideOthers";

const actions = new Map<number, () => void>();
let chosen: Promise<unknown> | null = null;

function followChoices(): Promise<unknown> {
  chosen ??= listen<{ rid: number }>("kelu:menu", ({ rid }) => actions.get(rid)?.()).catch(
    (error: unknown) => {
      chosen = null; // the next item with an action tries again
      throw error;
    },
  );
  return chosen;
}

/** One native menu object, known by its resource id. */
export class MenuHandle {
  constructor(readonly rid: number) {}

  private call<T>(operation: string, args: Record<string, unknown> = {}): Promise<T> {
    return invoke<T>(`shell:menu.${operation}`, { rid: this.rid, ...args });
  }

  append(items: MenuHandle[]): Promise<void> {
    return this.call("append", { items: items.map((item) => item.rid) });
  }

  async items(): Promise<MenuHandle[]> {
    const rids = await this.call<number[]>("items");
    return rids.map((rid) => new MenuHandle(rid));
  }

  remove(item: MenuHandle): Promise<void> {
    return this.call("remove", { item: item.rid });
  }

  text(): Promise<string> {
    return this.call("text");
  }

  setText(text: string): Promise<void> {
    return this.call("set_text", { text });
  }

  setEnabled(enabled: boolean): Promise<void> {
    return this.call("set_enabled", { enabled });
  }

  isChecked(): Promise<boolean> {
    return this.call("is_checked");
  }

  setChecked(checked: boolean): Promise<void> {
    return this.call("set_checked", { checked });
  }

  /** Makes this menu bar the window's menu. */
  setAsWindowMenu(): Promise<void> {
    return this.call("set_as_window_menu");
  }

  /** Makes this menu bar the application's menu (macOS). */
  setAsAppMenu(): Promise<void> {
    return this.call("set_as_app_menu");
  }

  /** Releases the native object; the page no longer uses it. */
  close(): Promise<void> {
    actions.delete(this.rid);
    return invoke("shell:resources.close", { rid: this.rid });
  }
}

async function create(args: Record<string, unknown>, action?: () => void): Promise<MenuHandle> {
  if (action) await followChoices();
  const handle = new MenuHandle(await invoke<number>("shell:menu.new", args));
  if (action) actions.set(handle.rid, action);
  return handle;
}

const rids = (items: MenuHandle[]) => items.map((item) => item.rid);

export function menuBar(items: MenuHandle[]): Promise<MenuHandle> {
  return create({ kind: "menubar", items: rids(items) });
}

/** "&" in text marks the mnemonic letter; "&&" shows one "&". */
export function submenu(text: string, items: MenuHandle[]): Promise<MenuHandle> {
  return create({ kind: "submenu", text, items: rids(items) });
}

export function item({ action, ...options }: ItemOptions): Promise<MenuHandle> {
  return create({ kind: "item", ...options }, action);
}

export function checkItem({ action, ...options }: CheckItemOptions): Promise<MenuHandle> {
  return create({ kind: "check", ...options }, action);
}

export function predefined(kind: PredefinedKind, text = ""): Promise<MenuHandle> {
  return create({ kind, text });
}
