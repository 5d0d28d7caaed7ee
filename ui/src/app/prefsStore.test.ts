import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_PREFS, type Prefs } from "../prefs";
import { PrefsStore } from "./prefsStore";

afterEach(() => vi.useRealTimers());

function store() {
  const saved: Prefs[] = [];
  const s = new PrefsStore(async (p) => void saved.push(p), () => undefined);
  s.apply(DEFAULT_PREFS, false);
  return { s, saved };
}

describe("the window's preferences", () => {
  it("saves two changes 100 ms apart once, 300 ms after the second", () => {
    vi.useFakeTimers();
    const { s, saved } = store();
    s.apply({ ...s.current, zoom: 1.1 });
    vi.advanceTimersByTime(100);
    s.apply({ ...s.current, zoom: 1.2 });
    vi.advanceTimersByTime(299);
    expect(saved).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(saved.map((p) => p.zoom)).toEqual([1.2]);
  });

  it("applies received preferences without saving them again", () => {
    vi.useFakeTimers();
    const { s, saved } = store();
    s.receive({ ...DEFAULT_PREFS, wrap: false });
    vi.advanceTimersByTime(1000);
    expect(s.current.wrap).toBe(false);
    expect(saved).toEqual([]);
  });

  it("two windows changing different keys within 300 ms both end with both changes", () => {
    vi.useFakeTimers();
    const file: Prefs[] = [];
    const a = new PrefsStore(async (p) => void file.push(p), () => undefined);
    const b = new PrefsStore(async (p) => void file.push(p), () => undefined);
    a.apply(DEFAULT_PREFS, false);
    b.apply(DEFAULT_PREFS, false);
    b.apply({ ...b.current, theme: "dark" });
    vi.advanceTimersByTime(100);
    a.apply({ ...a.current, fontSize: 18 });
    vi.advanceTimersByTime(200); // b saves; the native side tells a
    a.receive(file[file.length - 1]);
    vi.advanceTimersByTime(300); // a saves its merged object; the native side tells b
    b.receive(file[file.length - 1]);
    vi.advanceTimersByTime(1000);
    for (const prefs of [a.current, b.current, file[file.length - 1]]) {
      expect([prefs.theme, prefs.fontSize]).toEqual(["dark", 18]);
    }
    expect(file).toHaveLength(2);
  });

  it("sends a pending save at once when the window closes", async () => {
    vi.useFakeTimers();
    const { s, saved } = store();
    s.apply({ ...s.current, wrap: false });
    await s.flush();
    expect(saved).toHaveLength(1);
    vi.advanceTimersByTime(1000);
    expect(saved).toHaveLength(1);
  });

  it("applies an object with the same values as no change", () => {
    const changes: string[] = [];
    const s = new PrefsStore(async () => undefined, (_, next) => changes.push(next.theme));
    s.apply({ ...DEFAULT_PREFS }, false);
    s.receive({ ...DEFAULT_PREFS });
    s.apply({ ...DEFAULT_PREFS });
    expect(changes).toEqual(["system"]);
  });
});
