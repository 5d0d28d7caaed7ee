// The body of the preferences dialog. Every control reports a change as a whole new object:
// the given preferences with one key replaced; the caller cleans and applies it.
import { useState } from "react";
import "./prefs.css";
import { DISPLAY_SWITCHES, type DisplaySwitch, INDENT_WIDTHS, THEMES, type Theme } from "../commands/settings";
import { DEFAULT_PREFS, FONT_SIZE_RANGE, FONT_SUGGESTIONS, type Prefs } from "../prefs";

export interface PrefsPanelProps {
  prefs: Prefs;
  onChange: (next: Prefs) => void;
}

const FONT_LIST_ID = "kelutext-fonts";

type FlagKey = DisplaySwitch | "detectIndent";

/**
 * What a text field shows: the text being typed while it has the focus (so a space typed
 * between two words is not trimmed away under the cursor), the current value otherwise.
 */
function useDraft(current: string) {
  const [draft, setDraft] = useState<string | null>(null);
  return { value: draft ?? current, edit: setDraft, done: () => setDraft(null) };
}

/** The widths offered: the usual ones and the current one, once each, ascending. */
function widthChoices(current: number): number[] {
  return [...new Set([...INDENT_WIDTHS, current])].sort((a, b) => a - b);
}

function fontSizeFromField(text: string): number | null {
  const size = text.trim() === "" ? Number.NaN : Number(text);
  if (!Number.isFinite(size) || size < FONT_SIZE_RANGE.min || size > FONT_SIZE_RANGE.max) {
    return null;
  }
  return Math.round(size);
}

function zoomHint(zoom: number): string {
  const percent = Math.round(zoom * 100);
  return `Zoom actuel : ${percent} % (Ctrl+molette, Ctrl+0 pour revenir à 100 %).`;
}

export function PrefsPanel({ prefs, onChange }: PrefsPanelProps) {
  const set = <K extends keyof Prefs>(key: K, value: Prefs[K]) =>
    onChange({ ...prefs, [key]: value });
  const family = useDraft(prefs.fontFamily);
  const size = useDraft(String(prefs.fontSize));

  const flag = (key: FlagKey, label: string) => (
    <label key={key} className="row">
      <input type="checkbox" checked={prefs[key]} onChange={(e) => set(key, e.target.checked)} />
      {label}
    </label>
  );

  return (
    <div className="prefs">
      <fieldset>
        <legend>Police</legend>
        <label>
          Famille
          <input
            type="text"
            list={FONT_LIST_ID}
            placeholder="Police à chasse fixe du système"
            value={family.value}
            onChange={(e) => {
              family.edit(e.target.value);
              set("fontFamily", e.target.value);
            }}
            onBlur={family.done}
          />
        </label>
        <datalist id={FONT_LIST_ID}>
          {FONT_SUGGESTIONS.map((name) => (
            <option key={name} value={name} />
          ))}
        </datalist>
        <label>
          Taille
          <input
            type="number"
            min={FONT_SIZE_RANGE.min}
            max={FONT_SIZE_RANGE.max}
            value={size.value}
            onChange={(e) => {
              size.edit(e.target.value);
              const fontSize = fontSizeFromField(e.target.value);
              if (fontSize !== null) set("fontSize", fontSize);
            }}
            onBlur={size.done}
          />
        </label>
        <p className="hint">{zoomHint(prefs.zoom)}</p>
      </fieldset>
      <fieldset>
        <legend>Indentation</legend>
        <label className="row">
          <input
            type="radio"
            name="indent"
            checked={!prefs.indentWithTabs}
            onChange={() => set("indentWithTabs", false)}
          />
          {" Espaces"}
        </label>
        <label className="row">
          <input
            type="radio"
            name="indent"
            checked={prefs.indentWithTabs}
            onChange={() => set("indentWithTabs", true)}
          />
          {" Tabulations"}
        </label>
        <label>
          Largeur
          <select
            value={prefs.indentWidth}
            onChange={(e) => set("indentWidth", Number(e.target.value))}
          >
            {widthChoices(prefs.indentWidth).map((width) => (
              <option key={width} value={width}>
                {width}
              </option>
            ))}
          </select>
        </label>
        {flag("detectIndent", " Déduire l'indentation du contenu des fichiers")}
      </fieldset>
      <fieldset>
        <legend>Affichage</legend>
        {DISPLAY_SWITCHES.map(({ key, label }) => flag(key, ` ${label}`))}
        <label>
          Thème
          <select value={prefs.theme} onChange={(e) => set("theme", e.target.value as Theme)}>
            {THEMES.map(({ theme, label }) => (
              <option key={theme} value={theme}>
                {label}
              </option>
            ))}
          </select>
        </label>
      </fieldset>
      <button type="button" className="link" onClick={() => onChange({ ...DEFAULT_PREFS })}>
        Rétablir les réglages par défaut
      </button>
    </div>
  );
}
