// The preferences dialog: a queued modal whose body edits its own copy of the preferences and
// applies every change at once; there is nothing to confirm or cancel.
import { useState } from "react";
import { type Prefs, sanitizePrefs } from "../prefs";
import type { ModalQueue } from "./modalQueue";
import { PrefsPanel } from "./PrefsPanel";

export interface PreferencesHost {
  queue: ModalQueue;
  /** The window's current preferences, copied when the dialog opens. */
  prefs: Prefs;
  /** Makes the cleaned object the window's preferences and saves it. */
  applyPrefs: (prefs: Prefs) => void;
}

interface BodyProps {
  initial: Prefs;
  applyPrefs: (prefs: Prefs) => void;
}

function PreferencesBody({ initial, applyPrefs }: BodyProps) {
  const [copy, setCopy] = useState(initial);
  const onChange = (next: Prefs) => {
    const clean = sanitizePrefs(next);
    setCopy(clean);
    applyPrefs(clean);
  };
  return <PrefsPanel prefs={copy} onChange={onChange} />;
}

export function openPreferences({ queue, prefs, applyPrefs }: PreferencesHost): Promise<string> {
  return queue.ask(
    "Préférences",
    <PreferencesBody initial={prefs} applyPrefs={applyPrefs} />,
    [{ label: "Fermer", value: "close", kind: "primary" }],
    { wide: true },
  );
}
