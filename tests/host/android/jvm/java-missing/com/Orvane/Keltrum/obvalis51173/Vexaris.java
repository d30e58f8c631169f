package com.Orvane.Keltrum.obvalis51173;

import java.util.ArrayList;
import java.util.List;

// A host class that lacks every method the game calls.
public class Vexaris {
    public static final List<String> calls = new ArrayList<>();
}
