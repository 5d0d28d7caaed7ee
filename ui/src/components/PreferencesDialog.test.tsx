import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { DEFAULT_PREFS, type Prefs } from "../prefs";
import { ModalHost } from "./Modal";
import { ModalQueue } from "../documents/modalQueue";
import { openPreferences } from "./PreferencesDialog";
import { click, type Mounted, mount, press, typeInto } from "./testDom";

let view: Mounted;
afterEach(() => view.unmount());

function open(prefs: Partial<Prefs> = {}, window = { current: { ...DEFAULT_PREFS, ...prefs } }) {
  const queue = new ModalQueue();
  view = mount(<ModalHost queue={queue} />);
  const applied: Prefs[] = [];
  let answer!: Promise<string>;
  act(() => {
    answer = openPreferences({
      queue,
      prefs: { ...DEFAULT_PREFS, ...prefs },
      current: () => window.current,
      applyPrefs: (p) => {
        applied.push(p);
        window.current = p;
      },
    });
  });
  const last = () => applied[applied.length - 1];
  return { applied, last, answer };
}

const q = <T extends Element>(selector: string) => document.querySelector<T>(selector)!;
// The control inside the label whose text starts with `text`.
const control = <T extends Element>(text: string) =>
  Array.from(document.querySelectorAll("label"))
    .find((l) => l.textContent?.trim().startsWith(text))!
    .querySelector<T>("input, select")!;
const textsOf = (selector: string, read: (el: Element) => unknown = (el) => el.textContent) =>
  Array.from(document.querySelectorAll(selector), read);

// Types at the end of what the field shows, one character at a time.
function typeKeys(field: HTMLInputElement, text: string) {
  for (const ch of text) typeInto(field, field.value + ch);
}

describe("preferences dialog", () => {
  it("applies only the changed control's key to the window's current preferences", () => {
    const window = { current: { ...DEFAULT_PREFS } };
    const { last } = open({}, window);
    // Another window turned wrapping off after this dialog opened.
    window.current = { ...window.current, wrap: false };
    click(control<HTMLInputElement>("Numéros de ligne"));
    expect([last().lineNumbers, last().wrap]).toEqual([false, false]);
  });

  it("is wide, has one primary button \"Fermer\", focuses the font family", async () => {
    const { answer } = open();
    expect(q(".modal").className).toBe("modal wide");
    expect(q(".modal h2").textContent).toBe("Préférences");
    expect(textsOf(".buttons button", (b) => [b.textContent, b.className])).toEqual([
      ["Fermer", "primary"],
    ]);
    const family = control<HTMLInputElement>("Famille");
    expect(document.activeElement).toBe(family);
    expect(family.placeholder).toBe("Police à chasse fixe du système");
    expect(family.getAttribute("list")).toBe("kelutext-fonts");
    expect(Array.from(q("#kelutext-fonts").querySelectorAll("option"), (o) => o.value)).toContain(
      "JetBrains Mono",
    );
    press("Escape");
    await expect(answer).resolves.toBe("close");
  });

  it("shows its groups and labels in order", () => {
    open();
    expect(textsOf(".prefs legend")).toEqual([
      "Police",
      "Indentation",
      "Affichage",
    ]);
    expect(textsOf(".prefs label.row")).toEqual([
      " Espaces",
      " Tabulations",
      " Déduire l'indentation du contenu des fichiers",
      " Retour à la ligne automatique",
      " Numéros de ligne",
      " Mettre en évidence la ligne courante",
      " Afficher les espaces et tabulations",
    ]);
    const themes = control<HTMLSelectElement>("Thème").options;
    expect(Array.from(themes, (o) => [o.value, o.text])).toEqual([
      ["system", "Suivre le système"],
      ["light", "Clair"],
      ["dark", "Sombre"],
    ]);
  });

  it("lets a font name with a space be typed and applies it cleaned", () => {
    const { applied, last } = open();
    const family = control<HTMLInputElement>("Famille");
    typeKeys(family, "Fira Code");
    expect(family.value).toBe("Fira Code");
    expect(last().fontFamily).toBe("Fira Code");
    expect(applied[4].fontFamily).toBe("Fira");
    typeInto(family, "");
    typeKeys(family, " Fira Code; } ");
    expect(last().fontFamily).toBe("Fira Code");
    act(() => family.blur());
    expect(family.value).toBe("Fira Code");
  });

  it.each<[string, number | null]>([
    ["12", 12],
    ["12.6", 13],
    ["72", 72],
    ["6", 6],
    ["5", null],
    ["73", null],
    ["", null],
  ])("takes the font size %j as %s", (text, expected) => {
    const { applied, last } = open({ fontSize: 20 });
    const size = control<HTMLInputElement>("Taille");
    expect([size.min, size.max]).toEqual(["6", "72"]);
    act(() => size.focus());
    typeInto(size, text);
    if (expected === null) expect(applied).toEqual([]);
    else expect(last().fontSize).toBe(expected);
    act(() => size.blur());
    expect(size.value).toBe(String(expected ?? 20));
  });

  it("lets a new size be typed digit by digit after clearing the field", () => {
    const { applied } = open({ fontSize: 20 });
    const size = control<HTMLInputElement>("Taille");
    act(() => size.focus());
    typeInto(size, "");
    typeKeys(size, "12");
    expect(applied.map((p) => p.fontSize)).toEqual([12]);
  });

  it("shows the zoom as a percentage", () => {
    open({ zoom: 1.1 });
    expect(q(".prefs .hint").textContent).toBe(
      "Zoom actuel : 110 % (Ctrl+molette, Ctrl+0 pour revenir à 100 %).",
    );
  });

  it("offers the usual widths and the stored one, and writes the choice back", () => {
    const { last } = open({ indentWidth: 5 });
    const width = control<HTMLSelectElement>("Largeur");
    expect(Array.from(width.options, (o) => o.text)).toEqual(["2", "3", "4", "5", "8"]);
    expect(width.value).toBe("5");
    typeInto(width, "8");
    expect(last().indentWidth).toBe(8);
    expect(Array.from(width.options, (o) => o.text)).toEqual(["2", "3", "4", "8"]);
  });

  it("writes every control back as a complete, cleaned object", () => {
    const { applied } = open();
    click(control("Tabulations"));
    click(control("Déduire"));
    click(control("Retour à la ligne"));
    click(control("Numéros"));
    click(control("Mettre en évidence"));
    click(control("Afficher les espaces"));
    typeInto(control<HTMLSelectElement>("Thème"), "dark");
    click(control("Espaces"));
    expect(applied.map((p) => Object.keys(p).length)).toEqual([13, 13, 13, 13, 13, 13, 13, 13]);
    expect(applied.at(-1)).toEqual({
      ...DEFAULT_PREFS,
      detectIndent: false,
      wrap: false,
      lineNumbers: false,
      highlightLine: false,
      showWhitespace: true,
      theme: "dark",
    });
    expect(applied[0].indentWithTabs).toBe(true);
  });

  it("restores every default, the zoom and the theme included", () => {
    const { last } = open({ zoom: 2.5, theme: "dark", spelling: false, fontSize: 30 });
    click(Array.from(document.querySelectorAll<HTMLElement>("button.link")).find(
      (b) => b.textContent === "Rétablir les réglages par défaut",
    )!);
    expect(last()).toEqual(DEFAULT_PREFS);
    expect(q(".prefs .hint").textContent).toContain("100 %");
    expect(control<HTMLInputElement>("Taille").value).toBe("14");
  });
});
