// node compare.mjs JET SQLITE: compares the SQLite copy that marlinex-jet made of the Jet file JET, value for
// value, with what mdb-reader (a Jet reader independent of libmdb) reads from JET. Prints every difference with
// its table, row, column and both values, and exits 1 when there is one.
import MDBReader from "mdb-reader";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

const [jetPath, sqlitePath] = process.argv.slice(2);
if (!jetPath || !sqlitePath) {
    console.error("usage: node compare.mjs JET SQLITE");
    process.exit(2);
}

const quoteName = (name) => `"${name.replaceAll('"', '""')}"`;

function query(sql) {
    const out = execFileSync("sqlite3", ["-json", "-readonly", sqlitePath, sql], {
        encoding: "utf8",
        maxBuffer: 1 << 30,
    });
    return out.trim() ? JSON.parse(out) : [];
}

// The double nearest to the shortest decimal text of a single-precision value, as the copy keeps it.
function shortestSingle(value) {
    for (let digits = 1; digits <= 9; ++digits) {
        const candidate = Number(value.toPrecision(digits));
        if (Math.fround(candidate) === value) return candidate;
    }
    return value;
}

// mdb-reader takes the stored day count as one signed number; Jet keeps the time of day positive before
// 1899-12-30 too (-1.25 is 1899-12-29 06:00), so such moments are mirrored about their day here.
function jetDateText(date) {
    const dayMs = 86400000;
    let ms = date.getTime();
    const days = ms / dayMs + 25569;
    const day = Math.trunc(days);
    if (days < 0 && days !== day) ms = 2 * (day - 25569) * dayMs - ms;
    const d = new Date(Math.round(ms / 1000) * 1000);
    const two = (n) => String(n).padStart(2, "0");
    return `${String(d.getUTCFullYear()).padStart(4, "0")}-${two(d.getUTCMonth() + 1)}-${two(d.getUTCDate())} ` +
        `${two(d.getUTCHours())}:${two(d.getUTCMinutes())}:${two(d.getUTCSeconds())}`;
}

// What the copy must hold for a value mdb-reader read: a SQLite type (or several) and a value.
function expected(column, value) {
    if (column.type === "boolean") return { types: ["integer"], value: value ? 1 : 0 };
    if (value === null || value === undefined) return { types: ["null"], value: null };
    switch (column.type) {
        case "byte":
        case "integer":
        case "long":
            return { types: ["integer"], value };
        case "float":
            return { types: ["real"], value: shortestSingle(value) };
        case "double":
            return { types: ["real"], value };
        // Exact decimal text from mdb-reader ("0.3000"); the copy holds the number nearest to it.
        case "currency":
        case "numeric":
            return { types: ["integer", "real"], value: Number(value) };
        case "datetime":
            return { types: ["text"], value: jetDateText(value) };
        case "text":
        case "memo":
            return { types: ["text"], value };
        case "repid":
            return { types: ["text"], value: `{${value.toUpperCase()}}` };
        case "binary":
        case "ole":
            return { types: ["blob"], value: Buffer.from(value).toString("hex").toUpperCase() };
        default:
            return { types: [`(type ${column.type} is not compared)`], value };
    }
}

// A value as "type value", text in quotes.
function show(type, value) {
    if (type === "null") return "NULL";
    return `${type} ${type === "text" || type === "blob" ? JSON.stringify(value) : String(value)}`;
}

const differences = [];
const differ = (where, theirs, ours) => differences.push(`${where}: mdb-reader ${theirs}, marlinex-jet ${ours}`);

const reader = new MDBReader(readFileSync(jetPath));
const jetTables = reader.getTableNames();
const copyTables = query("select name from sqlite_master where type = 'table' order by rowid").map((r) => r.name);
if (jetTables.join("\n") !== copyTables.join("\n"))
    differ("tables", JSON.stringify(jetTables), JSON.stringify(copyTables));

let values = 0;
for (const name of jetTables.filter((t) => copyTables.includes(t))) {
    const table = reader.getTable(name);
    const columns = table.getColumns();
    const copyColumns = query(`pragma table_info(${quoteName(name)})`).map((r) => r.name);
    const names = columns.map((c) => c.name);
    if (names.join("\n") !== copyColumns.join("\n")) {
        differ(`table ${name}, columns`, JSON.stringify(names), JSON.stringify(copyColumns));
        continue;
    }
    const select = columns
        .map((c, i) => {
            const q = quoteName(c.name);
            // quote() gives a real's shortest exact text, hex() a blob's bytes.
            return `typeof(${q}) as t${i}, case typeof(${q}) when 'real' then quote(${q}) ` +
                `when 'blob' then hex(${q}) else ${q} end as v${i}`;
        })
        .join(", ");
    const copyRows = query(`select ${select} from ${quoteName(name)} order by rowid`);
    const rows = table.getData();
    if (rows.length !== copyRows.length)
        differ(`table ${name}, row count`, rows.length, copyRows.length);
    for (let r = 0; r < Math.min(rows.length, copyRows.length); ++r) {
        columns.forEach((column, i) => {
            const want = expected(column, rows[r][column.name]);
            const type = copyRows[r][`t${i}`];
            const text = copyRows[r][`v${i}`];
            const value = type === "real" ? Number(text) : text;
            ++values;
            if (!want.types.includes(type) || (type !== "null" && value !== want.value)) {
                const exact = column.type === "currency" || column.type === "numeric" ? ` "${rows[r][column.name]}"` : "";
                differ(`table ${name}, row ${r + 1}, column ${column.name}`,
                    `${show(want.types.join("/"), want.value)} (${column.type}${exact})`, show(type, value));
            }
        });
    }
}

for (const line of differences.slice(0, 50)) console.log(line);
if (differences.length > 50) console.log(`... and ${differences.length - 50} more differences`);
console.log(`${jetPath}: ${jetTables.length} tables, ${values} values compared, ${differences.length} differences`);
process.exit(differences.length ? 1 : 0);
