// The page's stylesheets as the browser applies them: colours in both variants, the print view
// and the tab bar's dot. The screen rules and the print rules are loaded as they are written.
import { readFileSync } from "node:fs";
import { afterEach, describe, expect, it } from "vitest";

const source = (file: string) => readFileSync(`${import.meta.dirname}/${file}`, "utf8");

const COLOURS: [string, string, string][] = [
  ["--orange", "#f26f00", "#f26f00"],
  ["--bg", "#f7f7f5", "#1b1d22"],
  ["--panel", "#ffffff", "#262930"],
  ["--border", "#dcdcd8", "#383b42"],
  ["--text", "#23252a", "#dcdfe4"],
  ["--muted", "#6b6e73", "#9095a0"],
  ["--hover", "#ececea", "#30333a"],
  ["--editor-bg", "#ffffff", "#282c34"],
  ["--editor-fg", "#23252a", "#abb2bf"],
  ["--gutter-bg", "#f7f7f5", "#282c34"],
  ["--gutter-fg", "#9a9ca0", "#636d83"],
  ["--active-line", "#f2f4f7", "#2c313c"],
  ["--tabbar", "#e9e9e6", "#1b1d22"],
  ["--tab-fg", "#4a4d52", "#a9adb5"],
  ["--banner-info", "#e8f0fb", "#24344d"],
  ["--banner-warn", "#fff4d6", "#4a3d16"],
  ["--banner-changed", "#ffe8d6", "#4d3018"],
];

function addSheet(css: string): CSSStyleSheet {
  const style = document.createElement("style");
  style.textContent = css;
  document.head.append(style);
  return style.sheet!;
}

/** The rules of main.css's print block, as a sheet of their own (jsdom renders for a screen). */
function printRules(): string {
  const media = Array.from(addSheet(source("main.css")).cssRules).find(
    (rule): rule is CSSMediaRule => rule instanceof CSSMediaRule && rule.media.mediaText === "print",
  )!;
  return Array.from(media.cssRules, (rule) => rule.cssText).join("\n");
}

function element(html: string): HTMLElement {
  const holder = document.createElement("div");
  holder.innerHTML = html;
  const el = holder.firstElementChild as HTMLElement;
  document.body.append(el);
  return el;
}

afterEach(() => {
  document.head.replaceChildren();
  document.body.replaceChildren();
  document.documentElement.className = "";
});

describe("page colours", () => {
  it("gives every property its light value, and its dark value once the root is dark", () => {
    addSheet(source("main.css"));
    const root = document.documentElement;
    const read = () => COLOURS.map(([name]) => getComputedStyle(root).getPropertyValue(name).trim());
    expect(read()).toEqual(COLOURS.map(([, light]) => light));
    expect(getComputedStyle(root).colorScheme).toBe("light");
    root.classList.add("dark");
    expect(read()).toEqual(COLOURS.map(([, , dark]) => dark));
    expect(getComputedStyle(root).colorScheme).toBe("dark");
  });

  it("sets the interface font and hides the print area on screen", () => {
    addSheet(source("main.css"));
    expect(getComputedStyle(document.body).fontFamily).toBe(
      '"Noto Sans", "Segoe UI", "DejaVu Sans", system-ui, sans-serif',
    );
    expect(getComputedStyle(document.body).fontSize).toBe("13px");
    expect(getComputedStyle(element('<div id="print-area"></div>')).display).toBe("none");
  });
});

describe("print view", () => {
  it("has 15 mm margins on every side", () => {
    const page = Array.from(addSheet(printRules()).cssRules).find((rule) => rule.cssText.startsWith("@page"));
    expect(page?.cssText.replace(/\s+/g, " ")).toBe("@page { margin: 15mm; }");
  });

  it("prints only the print area, black on white, in the dark theme too", () => {
    document.documentElement.classList.add("dark");
    const css = printRules();
    addSheet(source("main.css"));
    addSheet(css);
    const root = element('<div id="root"><div class="app">x</div></div>');
    const area = element(
      '<div id="print-area"><div class="print-title">/tmp/a.txt</div><pre>x</pre></div>',
    );
    const pre = area.querySelector("pre")!;
    const title = area.querySelector<HTMLElement>(".print-title")!;
    expect(getComputedStyle(document.documentElement).colorScheme).toBe("light");
    expect(getComputedStyle(document.body).backgroundColor).toBe("rgb(255, 255, 255)");
    expect(getComputedStyle(root).display).toBe("none");
    expect(getComputedStyle(area).display).toBe("block");
    expect([getComputedStyle(pre).color, getComputedStyle(title).color]).toEqual(["rgb(0, 0, 0)", "rgb(85, 85, 85)"]);
    expect(getComputedStyle(pre).whiteSpace).toBe("pre-wrap");
    expect(getComputedStyle(pre).fontFamily).toBe('"DejaVu Sans Mono", "Noto Sans Mono", monospace');
    expect(getComputedStyle(title).borderBottom).toBe("1px solid rgb(153, 153, 153)");
  });
});

describe("tab bar", () => {
  it.each([
    ["a clean inactive tab hides its cross", "tab", "none", "0"],
    ["the active tab shows its cross", "tab active", "none", "0.8"],
    ["a dirty inactive tab shows the dot and no cross", "tab dirty", "inline", "none"],
  ])("%s", (_name, classes, dot, cross) => {
    addSheet(source("components/tabbar.css"));
    const tab = element(
      `<div class="${classes}"><span class="name">a</span><button class="close"><span class="dot">●</span><span class="x">×</span></button></div>`,
    );
    const x = getComputedStyle(tab.querySelector(".x")!);
    expect(getComputedStyle(tab.querySelector(".dot")!).display).toBe(dot);
    expect(x.display === "none" ? "none" : x.opacity).toBe(cross);
  });
});
