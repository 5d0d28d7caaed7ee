// The window's native menu bar, made from the menu template: every item hands its command id to
// the window's latest dispatch; check marks follow the window's state; the recent-files submenu
// is refilled whenever the list changes.
import { recentId } from "../commands/ids";
import { fileName } from "../documents/doc";
import type { MenuEntry, MenuTemplate } from "../menu/template";
import * as shellMenu from "../shell/menu";
import type { MenuHandle } from "../shell/menu";

const PREDEFINED = {
  Cut: ["cut", "Couper"],
  Copy: ["copy", "Copier"],
  Paste: ["paste", "Coller"],
} as const;
const NUMBERED_RECENT = 9;

/** The page runs on macOS when the browser's platform says so. */
export function onMac(): boolean {
  return navigator.platform.toLowerCase().includes("mac");
}

/** The text of a recent-files entry: "1. notes.txt — /home/ana/notes.txt", "&" doubled. */
export function recentLabel(path: string, index: number): string {
  const number = index < NUMBERED_RECENT ? `${index + 1}. ` : "";
  return `${number}${fileName(path)} — ${path}`.replaceAll("&", "&&");
}

export class NativeMenu {
  readonly checks = new Map<string, MenuHandle>();
  readonly checked = new Map<string, boolean>();
  recent: MenuHandle | null = null;
  menu: MenuHandle | null = null;
  // Refills of the recent submenu run one after another; only the latest list is shown.
  private refill: Promise<void> = Promise.resolve();
  private latestRecent: readonly string[] | null = null;

  /** `resync` asks the window for its check marks again (the next render sends them). */
  constructor(
    readonly run: (id: string) => void,
    private readonly shell = shellMenu,
    private readonly resync: () => void = () => undefined,
  ) {}

  async entry(e: MenuEntry, recentHolder?: { found: boolean }): Promise<MenuHandle | null> {
    if (e === "-") return this.shell.predefined("separator");
    if ("predefined" in e) {
      const [kind, text] = PREDEFINED[e.predefined];
      return this.shell.predefined(kind, text);
    }
    if ("dynamic" in e) {
      if (recentHolder) recentHolder.found = true;
      return null;
    }
    if ("submenu" in e) {
      const holder = { found: false };
      const items = await this.entries(e.items, holder);
      const sub = await this.shell.submenu(e.submenu, items);
      if (holder.found) this.recent = sub;
      return sub;
    }
    const options = {
      text: e.label,
      ...(e.accel !== undefined ? { accelerator: e.accel } : {}),
      action: () => this.run(e.id),
    };
    if (!e.check) return this.shell.item(options);
    const handle = await this.shell.checkItem({ ...options, checked: false, action: () => this.checkChosen(e.id) });
    this.checks.set(e.id, handle);
    this.checked.set(e.id, false);
    return handle;
  }

  async install(template: MenuTemplate): Promise<void> {
    this.checks.clear();
    this.checked.clear();
    this.recent = null;
    const tops: MenuHandle[] = [];
    if (onMac()) tops.push(await this.appMenu());
    for (const top of template) {
      tops.push(await this.shell.submenu(top.label, await this.entries(top.items)));
    }
    this.menu = await this.shell.menuBar(tops);
    await this.activate();
  }

  /** Makes this bar the menu in use: the application's on macOS, else the window's bar. */
  async activate(): Promise<void> {
    if (!this.menu) return;
    await (onMac() ? this.menu.setAsAppMenu() : this.menu.setAsWindowMenu());
  }

  setChecked(states: ReadonlyMap<string, boolean>): void {
    for (const [id, value] of states) {
      const item = this.checks.get(id);
      if (!item || this.checked.get(id) === value) continue;
      this.checked.set(id, value);
      item.setChecked(value).catch(() => undefined);
    }
  }

  invalidate(id: string): void {
    this.checked.delete(id);
  }

  /**
   * The shell flips a check item's mark itself when it is chosen, whatever the command then does
   * (a theme chosen again changes nothing and brings no render): the mark sent last is no longer
   * the one shown, so it is forgotten and the window's marks are asked for again.
   */
  private checkChosen(id: string): void {
    this.checked.delete(id);
    this.run(id);
    this.resync();
  }

  setRecent(paths: readonly string[]): Promise<void> {
    this.latestRecent = paths;
    this.refill = this.refill.then(() => this.refillRecent()).catch(() => undefined);
    return this.refill;
  }

  private async refillRecent(): Promise<void> {
    const paths = this.latestRecent;
    const recent = this.recent;
    if (!recent || paths === null) return;
    this.latestRecent = null;
    for (const old of await recent.items()) await recent.remove(old);
    if (paths.length === 0) {
      await recent.append([await this.shell.item({ text: "(aucun)", enabled: false })]);
      return;
    }
    const items = await Promise.all(
      paths.map((path, i) => this.shell.item({ text: recentLabel(path, i), action: () => this.run(recentId(path)) })),
    );
    items.push(
      await this.shell.predefined("separator"),
      await this.shell.item({ text: "Effacer la liste", action: () => this.run("clearRecent") }),
    );
    await recent.append(items);
  }

  private async entries(list: readonly MenuEntry[], holder?: { found: boolean }): Promise<MenuHandle[]> {
    const built = await Promise.all(list.map((e) => this.entry(e, holder)));
    return built.filter((handle): handle is MenuHandle => handle !== null);
  }

  /** macOS only: the application menu ahead of the template's menus. */
  private async appMenu(): Promise<MenuHandle> {
    const command = (text: string, id: string, accelerator?: string) =>
      this.shell.item({ text, action: () => this.run(id), ...(accelerator ? { accelerator } : {}) });
    const separator = () => this.shell.predefined("separator");
    return this.shell.submenu("KeluText", [
      await command("À propos d'KeluText", "about"),
      await separator(),
      await command("Préférences…", "preferences", "Cmd+,"),
      await separator(),
      await this.shell.predefined("hide", "Masquer KeluText"),
      await this.shell.predefined("hideOthers", "Masquer les autres"),
      await separator(),
      await command("Quitter KeluText", "quit", "Cmd+Q"),
    ]);
  }
}
