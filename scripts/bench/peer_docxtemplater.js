// Benchmark peer: docxtemplater fills a table row loop with the same records.
//   node peer_docxtemplater.js TEMPLATE.docx RECORDS.json OUT.docx
// RECORDS.json is {"rows": [{"a": ..., "e": ...}, ...]}; the output is deflated as ours is.
const fs = require("fs");
const PizZip = require("pizzip");
const Docxtemplater = require("docxtemplater");

const [template, records, out] = process.argv.slice(2);
const zip = new PizZip(fs.readFileSync(template));
const doc = new Docxtemplater(zip, { paragraphLoop: true, linebreaks: true });
doc.render(JSON.parse(fs.readFileSync(records, "utf8")));
fs.writeFileSync(out, doc.getZip().generate({ type: "nodebuffer", compression: "DEFLATE" }));
