import { describe, expect, it, vi } from "vitest";
import { DEFAULT_PREFS } from "../prefs";
import { buildMenuTemplate } from "../menu/template";
import type * as shellMenu from "../shell/menu";
import type { MenuHandle } from "../shell/menu";
import { checkStates } from "./checkMarks";
import { NativeMenu, recentLabel } from "./nativeMenu";

/** The shell's menus as plain records, with the calls made to them. */
function fakeShell() {
  const calls: string[] = [];
  let rid = 0;
  const handle = (record: Record<string, unknown>, children: MenuHandle[] = []) => {
    const h = {
      rid: ++rid,
      record,
      children,
      setChecked: async (checked: boolean) => void calls.push(`check ${String(record.text)} ${checked}`),
      items: async () => [...children],
      remove: async (item: MenuHandle) => void children.splice(children.indexOf(item), 1),
      append: async (items: MenuHandle[]) => void children.push(...items),
      setAsWindowMenu: async () => void calls.push("window menu"),
      setAsAppMenu: async () => void calls.push("app menu"),
    };
    return h as unknown as MenuHandle & { record: Record<string, unknown>; children: MenuHandle[] };
  };
  const shell = {
    predefined: async (kind: string, text = "") => handle({ kind, text }),
    submenu: async (text: string, items: MenuHandle[]) => handle({ kind: "submenu", text }, items),
    item: async (options: Record<string, unknown>) => handle({ kind: "item", ...options }),
    checkItem: async (options: Record<string, unknown>) => handle({ kind: "check", ...options }),
    menuBar: async (items: MenuHandle[]) => handle({ kind: "menubar" }, items),
  } as unknown as typeof shellMenu;
  return { shell, calls };
}

const texts = (menu: MenuHandle | null) =>
  (menu as unknown as { children: { record: { text: string; enabled?: boolean } }[] }).children.map((c) =>
    c.record.enabled === false ? `(${c.record.text})` : c.record.text,
  );

describe("the native menu bar", () => {
  it("records every check item and sends only changed marks", async () => {
    const { shell, calls } = fakeShell();
    const menu = new NativeMenu(() => undefined, shell);
    await menu.install(buildMenuTemplate({ writer: false, kelucorrect: true }));
    expect(menu.checks.size).toBe(72);
    await menu.install(buildMenuTemplate({ writer: false, kelucorrect: false }));
    expect(menu.checks.size).toBe(70);
    calls.length = 0;
    const states = checkStates(DEFAULT_PREFS, null, null);
    menu.setChecked(states);
    menu.setChecked(states);
    expect(calls.filter((c) => c.endsWith(" true")).length).toBe(calls.length);
    expect(calls).toHaveLength(4); // wrap, lineNumbers, highlightLine, theme.system
    menu.invalidate("wrap");
    menu.setChecked(states);
    expect(calls).toHaveLength(5);
  });

  it("lists recent files numbered up to nine, then Effacer la liste; (aucun) when empty", async () => {
    const { shell } = fakeShell();
    const ran: string[] = [];
    const menu = new NativeMenu((id) => ran.push(id), shell);
    await menu.install(buildMenuTemplate({ writer: false, kelucorrect: false }));
    const paths = Array.from({ length: 12 }, (_, i) => `/d/f${i}.txt`);
    void menu.setRecent(["/old.txt"]);
    await menu.setRecent(paths);
    const shown = texts(menu.recent);
    expect(shown.slice(0, 2)).toEqual(["1. f0.txt — /d/f0.txt", "2. f1.txt — /d/f1.txt"]);
    expect(shown[8]).toBe("9. f8.txt — /d/f8.txt");
    expect(shown[9]).toBe("f9.txt — /d/f9.txt");
    expect(shown.slice(12)).toEqual(["", "Effacer la liste"]);
    await menu.setRecent([]);
    expect(texts(menu.recent)).toEqual(["((aucun))"]); // disabled
    expect(recentLabel("/a&b/x&y.txt", 0)).toBe("1. x&&y.txt — /a&&b/x&&y.txt");
  });
});

describe("the menu bar's lifetime", () => {
  it("a second installation adds the checker submenu and starts unchecked until the next sync", async () => {
    const { shell, calls } = fakeShell();
    const menu = new NativeMenu(() => undefined, shell);
    await menu.install(buildMenuTemplate({ writer: false, kelucorrect: false }));
    menu.setChecked(checkStates(DEFAULT_PREFS, null, null));
    await menu.install(buildMenuTemplate({ writer: false, kelucorrect: true }));
    expect(menu.checks.has("spellInternational")).toBe(true);
    expect([...menu.checked.values()].every((v) => v === false)).toBe(true);
    calls.length = 0;
    menu.setChecked(checkStates(DEFAULT_PREFS, null, null));
    expect(calls).toHaveLength(4); // three view marks and the theme, sent again
    menu.setChecked(checkStates(DEFAULT_PREFS, null, null));
    expect(calls).toHaveLength(4); // a render that changes nothing sends nothing
  });

  it("a theme chosen again gets its mark back once its id is invalidated", async () => {
    const { shell, calls } = fakeShell();
    const menu = new NativeMenu(() => undefined, shell);
    await menu.install(buildMenuTemplate({ writer: false, kelucorrect: false }));
    const light = checkStates({ ...DEFAULT_PREFS, theme: "light" }, null, null);
    menu.setChecked(light);
    // The user clicks "Clair" again: GTK takes its mark off, the dispatch forgets the state.
    menu.invalidate("theme.light");
    calls.length = 0;
    menu.setChecked(light);
    expect(calls).toEqual(["check Clair true"]);
  });

  it("a check item chosen in the shell is sent again at the next sync, even when nothing changed", async () => {
    const { shell, calls } = fakeShell();
    const ran: string[] = [];
    let resyncs = 0;
    const menu = new NativeMenu((id) => ran.push(id), shell, () => (resyncs += 1));
    await menu.install(buildMenuTemplate({ writer: false, kelucorrect: false }));
    const system = checkStates(DEFAULT_PREFS, null, null);
    menu.setChecked(system);
    const item = menu.checks.get("theme.system") as unknown as { record: { action: () => void } };
    item.record.action();
    expect([ran, resyncs]).toEqual([["theme.system"], 1]);
    calls.length = 0;
    menu.setChecked(system);
    expect(calls).toEqual(["check Suivre le système true"]);
  });

  it("on macOS, the application menu comes first and becomes the application's menu", async () => {
    vi.spyOn(navigator, "platform", "get").mockReturnValue("MacIntel");
    const { shell, calls } = fakeShell();
    const menu = new NativeMenu(() => undefined, shell);
    await menu.install(buildMenuTemplate({ writer: false, kelucorrect: false }));
    expect(texts(menu.menu)[0]).toBe("KeluText");
    expect(calls).toContain("app menu");
    vi.restoreAllMocks();
  });
});

describe("check marks", () => {
  it("checks one encoding, none for an encoding outside the table", () => {
    const doc = { lang: "json", encoding: "UTF-16BE", bom: true, eol: "crlf", indent: { tabs: false, width: 3 } };
    const states = checkStates(DEFAULT_PREFS, null, doc as never);
    const on = [...states].filter(([, v]) => v).map(([k]) => k);
    expect(on).toEqual(["wrap", "lineNumbers", "highlightLine", "theme.system", "lang.json", "enc.3", "eol.crlf", "indent.spaces", "indent.w.3"]);
    const other = checkStates(DEFAULT_PREFS, null, { ...doc, encoding: "IBM866" } as never);
    expect([...other].filter(([k, v]) => k.startsWith("enc.") && v)).toEqual([]);
  });
});
