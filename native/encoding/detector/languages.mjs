// The languages the detector models, each with the locale folders its text was taken from.
// Each single-byte language is scored in every legacy encoding that can write its letters;
// each East Asian language with the multi-byte encodings.
export const languages = [
  // Latin script
  ...["fr", "de", "es", "it", "pt", "nl", "sv", "da", "nb", "fi", "is", "ca", "eu", "gl", "sq",
      "af", "et", "ga", "cy", "gd", "cs", "sk", "pl", "hu", "sl", "hr", "ro", "bs", "lt", "lv",
      "tr", "eo", "vi"].map((code) => ({ code, folders: [code], kind: "single" })),
  { code: "sr_latin", folders: ["sr@latin"], kind: "single" },
  // Other alphabets
  ...["ru", "uk", "be", "bg", "sr", "mk", "el", "he", "ar", "fa", "th"].map((code) => ({
    code, folders: [code], kind: "single",
  })),
  // East Asian
  { code: "ja", folders: ["ja"], kind: "multi" },
  { code: "ko", folders: ["ko"], kind: "multi" },
  { code: "zh_CN", folders: ["zh_CN"], kind: "multi" },
  { code: "zh_TW", folders: ["zh_TW", "zh_HK"], kind: "multi" },
];
