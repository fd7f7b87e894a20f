"""A synthetic EPANET network in memory: a rows x columns grid of junctions, each joined by pipes
to its right and lower neighbours, fed by one reservoir at the first junction (Hazen-Williams,
diameters and coefficients varying from pipe to pipe by a fixed rule, so that the same size is
always the same network). Used by the memory check and the benchmark; never written to disk."""


def grid_text(rows, columns):
    out = ["[JUNCTIONS]"]
    out += [f"J{r}_{c} {(r * 7 + c * 3) % 20} 0.1" for r in range(rows) for c in range(columns)]
    out += ["[RESERVOIRS]", "R1 250", "[PIPES]", "P0 R1 J0_0 100 36 130"]
    k = 0
    for r in range(rows):
        for c in range(columns):
            for r2, c2 in ((r, c + 1), (r + 1, c)):
                if r2 < rows and c2 < columns:
                    k += 1
                    out.append(f"P{k} J{r}_{c} J{r2}_{c2} 300 {8 + k % 5} {100 + k % 41}")
    out.append("[END]")
    return "\n".join(out) + "\n"
