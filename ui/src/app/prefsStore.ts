// The window's preferences: the object every flow reads, its save 300 ms after the last change,
// and the merging of objects that other windows saved.
import { DEFAULT_PREFS, type Prefs } from "../prefs";

export const PREFS_SAVE_MS = 300;

type Key = keyof Prefs;

export class PrefsStore {
  current: Prefs = DEFAULT_PREFS;
  loaded = false;
  /** Keys this window changed since its last save: a received object does not undo them. */
  private readonly changed = new Set<Key>();
  private timer: ReturnType<typeof setTimeout> | null = null;

  /**
   * `save` stores an object (the native side tells the other windows); `applied` follows every
   * change of the current object with the one before it.
   */
  constructor(
    private readonly save: (prefs: Prefs) => Promise<unknown>,
    private readonly applied: (previous: Prefs, next: Prefs) => void,
  ) {}

  /** Makes a clean object current; with `save`, stores it 300 ms after the last change. */
  apply(next: Prefs, save = true): void {
    if (save) {
      for (const key of Object.keys(next) as Key[]) {
        if (next[key] !== this.current[key]) this.changed.add(key);
      }
    }
    this.replace(next);
    if (save) this.schedule();
  }

  /**
   * Applies another window's object, keeping the keys this window changed since its last save;
   * only then is the merged object saved again, so windows converge without echoes.
   */
  receive(incoming: Prefs): void {
    const merged: Prefs = { ...incoming };
    for (const key of this.changed) (merged as Record<Key, unknown>)[key] = this.current[key];
    this.replace(merged);
    if (this.changed.size > 0) this.schedule();
  }

  /** Sends a pending save now; resolves once the native side has it. */
  async flush(): Promise<void> {
    if (this.timer === null) return;
    clearTimeout(this.timer);
    this.timer = null;
    await this.send();
  }

  dispose(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  private replace(next: Prefs): void {
    const previous = this.current;
    // The same values again (a received echo, a re-read after start-up) change nothing on screen.
    if (this.loaded && (Object.keys(next) as Key[]).every((key) => next[key] === previous[key])) return;
    this.current = next;
    this.loaded = true;
    this.applied(previous, next);
  }

  private schedule(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.send();
    }, PREFS_SAVE_MS);
  }

  private send(): Promise<void> {
    this.changed.clear();
    return this.save(this.current).then(
      () => undefined,
      (error) => console.warn("préférences", error),
    );
  }
}
