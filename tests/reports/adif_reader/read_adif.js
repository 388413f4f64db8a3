// Reads an ADIF file with a third-party parser and prints what it found, one
// line each: "header<TAB>text", "header<TAB><field><TAB><value>" and
// "<record number><TAB><field><TAB><value>".
// The file is CP437 bytes; latin1 keeps every byte as one character.
const fs = require("fs");
let AdifParser;
try {
  ({ AdifParser } = require("adif-parser-ts"));
} catch (e) {
  if (e.code !== "MODULE_NOT_FOUND") throw e;
  process.stderr.write(`the ADIF reader's modules are missing: run \`npm ci\` in ${__dirname}\n`);
  process.exit(2);
}

const adif = AdifParser.parseAdi(fs.readFileSync(process.argv[2], "latin1"));
const out = [];
if (adif.header) {
  out.push(`header\t${adif.header.text ?? ""}`);
  for (const [field, value] of Object.entries(adif.header))
    if (field !== "text") out.push(`header\t${field}\t${value}`);
}
(adif.records ?? []).forEach((record, i) => {
  for (const [field, value] of Object.entries(record)) out.push(`${i + 1}\t${field}\t${value}`);
});
process.stdout.write(out.join("\n") + "\n", "latin1");
