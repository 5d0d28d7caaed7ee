// The preferences dialog: a queued modal whose body edits its own copy of the preferences and
// applies every change at once; there is nothing to confirm or cancel.
import { useState } from "react";
import { type Prefs, sanitizePrefs } from "../prefs";
import type { ModalQueue } from "../documents/modalQueue";
import { PrefsPanel } from "./PrefsPanel";

export interface PreferencesHost {
  queue: ModalQueue;
  /** The window's current preferences, copied when the dialog opens. */
  prefs: Prefs;
  /** The window's preferences as they are now (another window may have changed them). */
  current: () => Prefs;
  /** Makes the cleaned object the window's preferences and saves it. */
  applyPrefs: (prefs: Prefs) => void;
}

interface BodyProps {
  initial: Prefs;
  current: () => Prefs;
  applyPrefs: (prefs: Prefs) => void;
}

function PreferencesBody({ initial, current, applyPrefs }: BodyProps) {
  const [copy, setCopy] = useState(initial);
  const onChange = (next: Prefs) => {
    const clean = sanitizePrefs(next);
    // Only what this control changed goes to the window: the rest of the dialog's copy may be
    // older than what another window saved meanwhile.
    const changed = (Object.keys(clean) as (keyof Prefs)[]).filter((key) => clean[key] !== copy[key]);
    setCopy(clean);
    const base: Record<string, unknown> = { ...current() };
    for (const key of changed) base[key] = clean[key];
    applyPrefs(sanitizePrefs(base));
  };
  return <PrefsPanel prefs={copy} onChange={onChange} />;
}

export function openPreferences({ queue, prefs, current, applyPrefs }: PreferencesHost): Promise<string> {
  return queue.ask(
    "Préférences",
    <PreferencesBody initial={prefs} current={current} applyPrefs={applyPrefs} />,
    [{ label: "Fermer", value: "close", kind: "primary" }],
    { wide: true },
  );
}
